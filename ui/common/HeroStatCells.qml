import QtQuick

// How far a win ratio lies from one half: a fill that grows from the centre
// tick, to the right in the win colour above 50 %, to the left in the loss
// colour below, reaching the end when the ratio is `span` away from 0.5.
Item {
    id: cells

    property real ratio: 0.5
    property real span: 0.1

    readonly property real deviation: Math.min(Math.max((ratio - 0.5) / span, -1), 1)

    height: 10
    implicitHeight: 10

    Rectangle {
        objectName: "track"
        y: 2
        width: cells.width
        height: 6
        color: ThemeColors.text_tint
    }

    Rectangle {
        objectName: "fill"
        x: cells.deviation >= 0 ? cells.width / 2 : cells.width / 2 * (1 + cells.deviation)
        y: 2
        width: Math.abs(cells.deviation) * cells.width / 2
        height: 6
        color: cells.deviation >= 0 ? ThemeColors.win : ThemeColors.loss
    }

    Rectangle {
        objectName: "tick"
        x: (cells.width - 1) / 2
        width: 1
        height: 10
        color: ThemeColors.text
    }
}

import QtQuick

// A thin bar whose filled part, from the left, shows a fraction. The host
// gives the width; values outside 0 to 1 are drawn as the nearest end.
Item {
    id: bar

    property real ratio: 0
    property color fill_colour: ThemeColors.text_muted

    readonly property real shown_ratio: Math.min(Math.max(ratio, 0), 1)

    height: 6
    implicitHeight: 6

    Rectangle {
        objectName: "track"
        width: bar.width
        height: 6
        color: ThemeColors.text_tint
    }

    Rectangle {
        objectName: "fill"
        width: bar.width * bar.shown_ratio
        height: 6
        color: bar.fill_colour
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Zendrift.Common

// The shape of a profile while it loads: a block for the header card, one
// for the statistics and six row bars, pulsing together on the shared clock.
// The bars take what the blocks leave and stay packed at the top.
Item {
    id: view

    readonly property real fixed_height: 136 + 24 + 88 + 24
    readonly property real minimum_height: fixed_height + rows.column_height

    implicitHeight: minimum_height

    component PulsingBlock: Item {
        property real block_height: 0

        width: view.width
        height: block_height
        opacity: AnimationClock.skeleton_pulse

        Rectangle {
            objectName: "block"
            width: parent.width
            height: parent.height
            radius: 3
            border.width: 0
            color: ThemeColors.text_tint
        }
    }

    PulsingBlock {
        objectName: "header_placeholder"
        y: 0
        block_height: 136
    }

    PulsingBlock {
        objectName: "statistics_placeholder"
        y: 136 + 24
        block_height: 88
    }

    LoadingSkeleton {
        id: rows

        objectName: "row_placeholders"
        y: view.fixed_height
        width: view.width
        height: Math.max(view.height - view.fixed_height, column_height)
        rows: 6
    }
}

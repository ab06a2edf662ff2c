pragma ComponentBehavior: Bound
import QtQuick

// The mark on each side of a page title: four bars as a staircase in a
// 44 × 20 box, flush left, or flush right when mirrored. Their fill is the
// same in both appearances, like the rest of the header.
Item {
    id: bars

    property bool mirrored: false

    width: 44
    height: 20

    Repeater {
        model: 4

        Rectangle {
            required property int index

            // The divisor 6 leaves the shortest of the 4 bars at half width.
            width: (6 - index) * 44 / 6
            height: 2
            x: bars.mirrored ? 44 - width : 0
            y: 6 * index
            color: ThemeColors.text_soft
        }
    }
}

import QtQuick

// Four bars as a staircase in a 44 × 20 box, hanging from the left edge, or
// from the right edge when mirrored. Their fill is fixed in both appearances.
Item {
    id: ornament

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
            x: ornament.mirrored ? 44 - width : 0
            y: 6 * index
            color: "#C2B6A0"
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts

// What a page shows while its content loads: `rows` bars of 36 px, 8 apart,
// packed from the top and pulsing together on the shared clock. The host
// gives the width; the skeleton asks for none of its own.
Item {
    id: skeleton

    property int rows: 8

    readonly property int bar_count: Math.max(rows, 0)
    readonly property real column_height: bar_count > 0 ? 44 * bar_count - 8 : 0

    // Set once the clock counts this skeleton, so a skeleton that never
    // completed does not release a hold it never took.
    property bool _holding: false

    implicitWidth: 0
    implicitHeight: column_height
    Layout.minimumWidth: 0
    Layout.preferredWidth: 0
    Layout.minimumHeight: column_height
    Layout.preferredHeight: column_height

    Component.onCompleted: {
        AnimationClock.hold()
        _holding = true
    }
    Component.onDestruction: {
        if (_holding)
            AnimationClock.release()
    }

    component SkeletonBar: Item {
        width: skeleton.width
        height: 36
        opacity: AnimationClock.skeleton_pulse

        Rectangle {
            width: parent.width
            height: 36
            radius: 3
            color: ThemeColors.text_tint
        }
    }

    Column {
        id: column

        objectName: "column"
        width: skeleton.width
        spacing: 8

        Repeater {
            objectName: "bars"
            model: skeleton.bar_count

            SkeletonBar {}
        }
    }
}

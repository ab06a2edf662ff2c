import QtQuick
import Zendrift.Common

// The line's comparison box. It only reports clicks: the box turns checked
// when the application sends the row back ticked, never by itself.
Item {
    id: box

    property bool checked: false
    property string label: ""

    signal toggled()

    readonly property bool hovered: touch.containsMouse

    width: 36
    height: 36
    implicitWidth: 36
    implicitHeight: 36

    Accessible.role: Accessible.CheckBox
    Accessible.name: box.label
    Accessible.checkable: true
    Accessible.checked: box.checked
    Accessible.onPressAction: box.toggled()
    Accessible.onToggleAction: box.toggled()

    Rectangle {
        id: square

        objectName: "square"
        x: 8
        y: 8
        width: 20
        height: 20
        radius: 3
        border.width: 1
        color: box.checked ? ThemeColors.base_dark : box.hovered ? ThemeColors.fill_soft : "transparent"
        border.color: (box.checked || box.hovered) ? ThemeColors.text : ThemeColors.text_dim

        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Linear } }
        Behavior on border.color { ColorAnimation { duration: 120; easing.type: Easing.Linear } }

        Loader {
            objectName: "check_slot"
            x: 2
            y: 2
            active: box.checked
            sourceComponent: StrokeIcon {
                objectName: "check"
                size: 16
                source: "qrc:/qt/qml/Zendrift/Common/icons/icon_check.svg"
                color: ThemeColors.text_bright
                Accessible.ignored: true
            }
        }
    }

    MouseArea {
        id: touch

        objectName: "touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: box.toggled()
    }
}

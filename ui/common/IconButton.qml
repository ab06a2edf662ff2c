import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// The square, icon-only push button. Its `label` is only the accessible
// name. It reports clicks and knows nothing of what they do; a disabled
// button ignores the pointer and its accessibility action alike.
Item {
    id: button

    property url icon: ""
    property string label: ""
    property bool checked: false
    // For hosts whose fill stays dark in both appearances.
    property bool on_dark: false

    signal clicked()

    // A disabled touch area takes no hover, so the fill stays transparent.
    readonly property bool hovered: button.enabled && touch.containsMouse
    readonly property bool pressed: button.enabled && touch.pressed

    readonly property color icon_colour: {
        if (button.on_dark) {
            if (!button.enabled)
                return ThemeColors.border_bright
            if (button.checked)
                return ThemeColors.accent
            return button.hovered ? ThemeColors.text_bright : ThemeColors.text_soft
        }
        if (!button.enabled)
            return ThemeColors.text_disabled
        return (button.checked || button.hovered) ? ThemeColors.text : ThemeColors.text_muted
    }

    width: 36
    height: 36
    implicitWidth: 36
    implicitHeight: 36

    Layout.minimumWidth: 36
    Layout.preferredWidth: 36
    Layout.maximumWidth: 36
    Layout.minimumHeight: 36
    Layout.preferredHeight: 36
    Layout.maximumHeight: 36
    Layout.fillWidth: false
    Layout.fillHeight: false

    Accessible.role: Accessible.Button
    Accessible.name: button.label
    Accessible.description: button.enabled ? "true" : "false"
    Accessible.focusable: button.enabled
    Accessible.onPressAction: button._raise()

    function _raise() {
        if (button.enabled)
            button.clicked()
    }

    Rectangle {
        id: background

        objectName: "background"
        anchors.fill: parent
        radius: 3
        border.width: 0
        color: {
            if (!button.hovered)
                return "transparent"
            if (button.on_dark)
                return ThemeColors.panel_dark
            return button.pressed ? ThemeColors.fill_strong : ThemeColors.fill_soft
        }

        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Linear } }
    }

    StrokeIcon {
        id: icon_image

        objectName: "icon"
        x: (36 - size) / 2
        y: (36 - size) / 2
        source: button.icon
        color: button.icon_colour
        Accessible.role: Accessible.Graphic
        Accessible.name: ""
    }

    MouseArea {
        id: touch

        objectName: "touch"
        anchors.fill: parent
        enabled: button.enabled
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button._raise()
    }
}

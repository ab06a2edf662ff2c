import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// The labelled push button: outlined, or filled dark when `primary`, with an
// optional leading icon. It only reports clicks; a disabled button ignores
// the pointer and its accessibility action alike.
Item {
    id: button

    property string label: ""
    property url icon: ""
    property bool primary: false

    signal clicked()

    readonly property bool has_icon: button.icon.toString() !== ""
    readonly property bool hovered: touch.containsMouse
    readonly property bool pressed: touch.pressed

    readonly property color label_colour: !button.enabled ? ThemeColors.text_disabled
                                        : button.primary ? ThemeColors.text_bright
                                        : ThemeColors.text

    implicitWidth: content.width + 32
    implicitHeight: 36
    height: 36

    Layout.minimumWidth: content.width + 32
    Layout.preferredWidth: content.width + 32
    Layout.minimumHeight: 36
    Layout.preferredHeight: 36
    Layout.maximumHeight: 36
    Layout.fillWidth: false
    Layout.fillHeight: false

    Accessible.role: Accessible.Button
    Accessible.name: button.label
    Accessible.description: button.enabled ? "true" : "false"
    Accessible.focusable: button.enabled
    Accessible.onPressAction: {
        if (button.enabled)
            button.clicked()
    }

    function _raise() {
        if (button.enabled)
            button.clicked()
    }

    Rectangle {
        id: background

        objectName: "background"
        width: button.width
        height: 36
        radius: 3
        border.width: 1
        color: {
            if (!button.enabled)
                return button.primary ? ThemeColors.text_tint : "transparent"
            if (button.primary)
                return touch.containsMouse ? ThemeColors.panel_dark : ThemeColors.base_dark
            if (touch.pressed)
                return ThemeColors.fill_strong
            return touch.containsMouse ? ThemeColors.fill_soft : "transparent"
        }
        border.color: !button.enabled ? ThemeColors.divider
                    : (button.primary || touch.containsMouse) ? ThemeColors.text
                    : ThemeColors.text_dim

        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Linear } }
        Behavior on border.color { ColorAnimation { duration: 120; easing.type: Easing.Linear } }
    }

    Item {
        id: content

        objectName: "content"
        x: Math.max(16, (button.width - width) / 2)
        width: (button.has_icon ? 16 + 8 : 0) + caption.implicitWidth
        height: 36

        Loader {
            id: icon_cell

            objectName: "icon_cell"
            active: button.has_icon
            x: 0
            y: 10
            width: 16
            height: 16
            sourceComponent: StrokeIcon {
                objectName: "icon"
                size: 16
                source: button.icon
                color: button.label_colour
                Accessible.role: Accessible.Graphic
                Accessible.name: ""
            }
        }

        Text {
            id: caption

            objectName: "caption"
            x: button.has_icon ? 16 + 8 : 0
            y: 0
            width: implicitWidth
            height: 36
            text: button.label
            textFormat: Text.PlainText
            font.family: "Hanken Grotesk"
            font.pixelSize: 13
            font.weight: 600
            color: button.label_colour
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.NoWrap
            elide: Text.ElideNone
            Accessible.role: Accessible.StaticText
            Accessible.name: caption.text
        }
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

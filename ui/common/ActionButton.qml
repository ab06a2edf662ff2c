import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// The labelled push button: outlined, or filled dark when `primary`, with an
// optional leading icon (`icon.source`).
PushButton {
    id: button

    property bool primary: false

    readonly property bool has_icon: String(button.icon.source) !== ""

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
                return button.hovered ? ThemeColors.panel_dark : ThemeColors.base_dark
            if (button.pressed)
                return ThemeColors.fill_strong
            return button.hovered ? ThemeColors.fill_soft : "transparent"
        }
        border.color: !button.enabled ? ThemeColors.divider
                    : (button.primary || button.hovered) ? ThemeColors.text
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
                Accessible.role: Accessible.Graphic
                Accessible.name: ""
            }

            // Set from here: the QML tools type no id of this file inside a
            // loaded component.
            Binding { target: icon_cell.item; property: "source"; value: button.icon.source }
            Binding { target: icon_cell.item; property: "color"; value: button.label_colour }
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
            // The button already carries the caption as its name.
            Accessible.ignored: true
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// The square, icon-only push button (`icon.source`). Its `label` is only the
// accessible name. It reports clicks and knows nothing of what they do.
// `checked` is its on state, set by the host.
PushButton {
    id: button

    // For hosts whose fill stays dark in both appearances.
    property bool on_dark: false

    // The template keeps `hovered` while the button is disabled under the
    // pointer; a disabled button shows no hover.
    readonly property bool shows_hover: button.enabled && button.hovered

    readonly property color icon_colour: {
        if (button.on_dark) {
            if (!button.enabled)
                return ThemeColors.border_bright
            if (button.checked)
                return ThemeColors.accent
            return button.shows_hover ? ThemeColors.text_bright : ThemeColors.text_soft
        }
        if (!button.enabled)
            return ThemeColors.text_disabled
        return (button.checked || button.shows_hover) ? ThemeColors.text : ThemeColors.text_muted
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

    Rectangle {
        id: background

        objectName: "background"
        anchors.fill: parent
        radius: 3
        border.width: 0
        color: {
            if (!button.shows_hover)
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
        source: button.icon.source
        color: button.icon_colour
        Accessible.role: Accessible.Graphic
        Accessible.name: ""
    }
}

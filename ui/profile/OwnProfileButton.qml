import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// The tag-like "this is me" button of the header card. It only reports the
// click: whether the player becomes or stops being the user's own profile
// is decided, and shown back through `is_me`, by the application.
PushButton {
    id: button

    property bool is_me: false

    readonly property color foreground: is_me ? ThemeColors.accent
                                      : button.hovered ? ThemeColors.text_bright
                                      : ThemeColors.text_soft

    label: is_me ? Labels.pick("MON PROFIL", "MY PROFILE")
                 : Labels.pick("C'EST MOI", "THAT'S ME")

    implicitWidth: Math.ceil(caption.implicitWidth) + 24
    implicitHeight: 24
    width: implicitWidth
    height: 24

    Layout.minimumWidth: implicitWidth
    Layout.preferredWidth: implicitWidth
    Layout.maximumWidth: implicitWidth
    Layout.minimumHeight: 24
    Layout.preferredHeight: 24
    Layout.maximumHeight: 24
    Layout.fillWidth: false
    Layout.fillHeight: false

    Rectangle {
        id: frame

        objectName: "frame"
        anchors.fill: parent
        radius: 3
        border.width: 1
        border.color: button.foreground
        color: button.hovered ? ThemeColors.panel_dark : "transparent"

        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Linear } }
        Behavior on border.color { ColorAnimation { duration: 120; easing.type: Easing.Linear } }
    }

    HeadingLabel {
        id: caption

        objectName: "caption"
        anchors.centerIn: parent
        text: button.label
        font.weight: 800
        color: button.foreground
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideNone
        // The button already carries the caption as its name.
        Accessible.ignored: true
    }
}

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zendrift.Common

// The tag-like "this is me" button of the header card. It only reports the
// click: whether the player becomes or stops being the user's own profile
// is decided, and shown back through `is_me`, by the application.
T.AbstractButton {
    id: button

    property bool is_me: false

    readonly property string caption: is_me ? Labels.pick("MON PROFIL", "MY PROFILE")
                                            : Labels.pick("C'EST MOI", "THAT'S ME")
    readonly property color foreground: is_me ? ThemeColors.accent
                                      : button.hovered ? ThemeColors.text_bright
                                      : ThemeColors.text_soft

    implicitWidth: Math.ceil(label.implicitWidth) + 24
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

    focusPolicy: Qt.TabFocus
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: button.caption
    Accessible.onPressAction: button.clicked()

    Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) button.clicked() }
    Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) button.clicked() }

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

    Text {
        id: label

        objectName: "caption"
        anchors.centerIn: parent
        text: button.caption
        textFormat: Text.PlainText
        font.family: "Jost"
        font.pixelSize: 11
        font.weight: 800
        font.letterSpacing: 1.2
        color: button.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}

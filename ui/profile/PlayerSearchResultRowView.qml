import QtQuick
import Zendrift.Common

// One found player: avatar, name and account number; a click opens it.
// The name is shown exactly as it came, without any fallback.
Item {
    id: row

    property string name: ""
    property string account_text: ""
    property string initial: ""
    property string avatar: ""

    signal clicked()

    height: 44

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        color: touch.pressed ? ThemeColors.fill_strong
             : touch.containsMouse ? ThemeColors.fill_soft
             : "transparent"

        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Linear } }
    }

    // 12 px paddings and 16 px gaps: the avatar, the name taking what is
    // left, and the account number at its own width against the right end.
    PlayerAvatar {
        objectName: "avatar"
        x: 12
        y: 8
        size: 28
        image: row.avatar
        initial: row.initial
    }

    TextLabel {
        id: account

        objectName: "account"
        width: Math.max(Math.min(Math.ceil(implicitWidth), row.width - 24 - 28 - 16 - 16), 0)
        x: row.width - 12 - width
        height: 44
        horizontalAlignment: Text.AlignRight
        text: row.account_text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    StrongLabel {
        objectName: "name"
        x: 12 + 28 + 16
        width: Math.max(account.x - 16 - x, 0)
        height: 44
        text: row.name
    }

    Rectangle {
        objectName: "divider"
        y: 43
        width: row.width
        height: 1
        color: ThemeColors.divider
    }

    MouseArea {
        id: touch

        objectName: "touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.clicked()
    }
}

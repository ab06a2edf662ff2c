import QtQuick
import QtQuick.Layouts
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

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 16

        Item {
            Layout.minimumWidth: 28
            Layout.preferredWidth: 28
            Layout.maximumWidth: 28
            Layout.fillHeight: true

            PlayerAvatar {
                objectName: "avatar"
                x: 0
                y: 8
                size: 28
                image: row.avatar
                initial: row.initial
            }
        }

        StrongLabel {
            objectName: "name"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: 0
            text: row.name
        }

        TextLabel {
            objectName: "account"
            Layout.fillHeight: true
            Layout.fillWidth: false
            Layout.minimumWidth: 0
            Layout.preferredWidth: Math.ceil(implicitWidth)
            horizontalAlignment: Text.AlignRight
            text: row.account_text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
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

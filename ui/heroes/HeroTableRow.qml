import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// One hero of the game-wide statistics: icon and name, the win rate with
// its bar about 50 %, the pick rate with its share bar, bans and matches. A
// click anywhere on the row opens the hero's page.
Item {
    id: row

    property string hero_id: ""
    property string name: ""
    property string icon: ""
    property string win_rate: ""
    property string pick_rate: ""
    property string ban_rate: ""
    property string matches: ""
    property real win_ratio: 0.5
    property real pick_ratio: 0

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
        x: 12
        width: Math.max(row.width - 24, 0)
        height: 44
        spacing: 16

        Item {
            objectName: "hero_cell"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 28 + 12

            HeroPortrait {
                objectName: "icon"
                x: 0
                y: 8
                size: 28
                image: row.icon
            }

            StrongLabel {
                objectName: "name"
                x: 28 + 12
                width: Math.max(parent.width - 40, 0)
                height: 44
                text: Labels.hero_name_or_unknown(row.name)
            }
        }

        Item {
            objectName: "win_rate_cell"
            Layout.fillHeight: true
            Layout.minimumWidth: 192
            Layout.preferredWidth: 192
            Layout.maximumWidth: 192

            HeroStatCells {
                objectName: "win_rate_bar"
                x: 0
                y: 17
                width: 124
                ratio: row.win_ratio
            }

            NumberText {
                objectName: "win_rate"
                x: 136
                width: 56
                height: 44
                text: row.win_rate
                color: row.win_ratio > 0.5 ? ThemeColors.win : ThemeColors.text
            }
        }

        Item {
            objectName: "pick_rate_cell"
            Layout.fillHeight: true
            Layout.minimumWidth: 192
            Layout.preferredWidth: 192
            Layout.maximumWidth: 192

            RatioBar {
                objectName: "pick_rate_bar"
                x: 0
                y: 19
                width: 124
                height: 6
                ratio: row.pick_ratio
            }

            NumberText {
                objectName: "pick_rate"
                x: 136
                width: 56
                height: 44
                text: row.pick_rate
            }
        }

        NumberText {
            objectName: "ban_rate"
            Layout.fillHeight: true
            Layout.minimumWidth: 84
            Layout.preferredWidth: 84
            Layout.maximumWidth: 84
            text: row.ban_rate
            color: ThemeColors.text_muted
        }

        NumberText {
            objectName: "matches"
            Layout.fillHeight: true
            Layout.minimumWidth: 116
            Layout.preferredWidth: 116
            Layout.maximumWidth: 116
            text: row.matches
        }
    }

    Rectangle {
        objectName: "separator"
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

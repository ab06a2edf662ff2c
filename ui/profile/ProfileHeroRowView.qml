import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// One hero of the shown player: icon and name, matches, the win rate with
// its bar about 50 %, KDA and the average kills / deaths / assists. A
// click anywhere on the row opens the player's page on that hero.
Item {
    id: row

    property string hero_id: ""
    property string name: ""
    property string icon: ""
    property string matches: ""
    property string win_rate: ""
    property string kda: ""
    property string average_kda: ""
    property real win_ratio: 0.5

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

        NumberText {
            objectName: "matches"
            Layout.fillHeight: true
            Layout.minimumWidth: 84
            Layout.preferredWidth: 84
            Layout.maximumWidth: 84
            text: row.matches
        }

        Item {
            objectName: "win_rate_cell"
            Layout.fillHeight: true
            Layout.minimumWidth: 168
            Layout.preferredWidth: 168
            Layout.maximumWidth: 168

            HeroStatCells {
                objectName: "win_rate_bar"
                x: 0
                y: 17
                width: 100
                ratio: row.win_ratio
                span: 0.25
            }

            NumberText {
                objectName: "win_rate"
                x: 112
                width: 56
                height: 44
                text: row.win_rate
                color: row.win_ratio > 0.5 ? ThemeColors.win : ThemeColors.text
            }
        }

        NumberText {
            objectName: "kda"
            Layout.fillHeight: true
            Layout.minimumWidth: 84
            Layout.preferredWidth: 84
            Layout.maximumWidth: 84
            text: row.kda
        }

        NumberText {
            objectName: "average_kda"
            Layout.fillHeight: true
            Layout.minimumWidth: 168
            Layout.preferredWidth: 168
            Layout.maximumWidth: 168
            text: row.average_kda
            color: ThemeColors.text_muted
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

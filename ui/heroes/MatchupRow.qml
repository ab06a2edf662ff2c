import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// One other hero in a relation: icon, name and the pair's win rate, bright
// above one half and in the loss colour below. A click opens that hero.
Item {
    id: row

    property string hero_id: ""
    property string name: ""
    property string icon: ""
    property string win_rate: ""
    property real win_ratio: 0.5

    height: 36

    Accessible.role: Accessible.Button
    Accessible.name: row.name
    Accessible.onPressAction: HeroesState.open_hero(row.hero_id)

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        radius: 3
        color: touch.pressed ? ThemeColors.fill_strong
             : touch.containsMouse ? ThemeColors.fill_soft
             : "transparent"

        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Linear } }
    }

    RowLayout {
        x: 4
        width: Math.max(row.width - 8, 0)
        height: 36
        spacing: 8

        Item {
            Layout.minimumWidth: 28
            Layout.maximumWidth: 28
            Layout.preferredWidth: 28
            Layout.fillHeight: true

            HeroPortrait {
                objectName: "icon"
                y: 4
                size: 28
                image: row.icon
            }
        }

        StrongLabel {
            objectName: "name"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 0
            text: Labels.hero_name_or_unknown(row.name)
        }

        NumberText {
            objectName: "win_rate"
            Layout.fillHeight: true
            Layout.preferredWidth: Math.ceil(implicitWidth)
            text: row.win_rate
            color: row.win_ratio > 0.5 ? ThemeColors.win
                 : row.win_ratio < 0.5 ? ThemeColors.loss
                 : ThemeColors.text
        }
    }

    MouseArea {
        id: touch

        objectName: "touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: HeroesState.open_hero(row.hero_id)
    }
}

import QtQuick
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

    // The cells at fixed places: 4 px in from each side, the 28 px icon,
    // then the name taking what the rate leaves, 8 px apart. A row layout
    // per row made the matchups card slow to open.
    readonly property real rate_width: Math.ceil(rate_label.implicitWidth)
    readonly property real name_width: Math.max(width - 8 - 28 - 8 - 8 - rate_width, 0)

    HeroPortrait {
        objectName: "icon"
        x: 4
        y: 4
        size: 28
        image: row.icon
    }

    StrongLabel {
        objectName: "name"
        x: 4 + 28 + 8
        width: row.name_width
        height: 36
        text: Labels.hero_name_or_unknown(row.name)
    }

    NumberText {
        id: rate_label

        objectName: "win_rate"
        x: 4 + 28 + 8 + row.name_width + 8
        width: row.rate_width
        height: 36
        text: row.win_rate
        color: row.win_ratio > 0.5 ? ThemeColors.win
             : row.win_ratio < 0.5 ? ThemeColors.loss
             : ThemeColors.text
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

import QtQuick
import Zendrift.Common
import Zendrift.Globals

// One player of a match in the scoreboard's columns. The player whose
// history the match was opened from keeps a stripe and a light tint. A
// click anywhere, its item icons included, opens that player's profile.
// `player` is a MatchPlayerRow row.
Item {
    id: line

    property var player: null

    signal clicked()

    readonly property bool viewed: player ? player.viewed_player === true : false

    implicitHeight: 44
    height: 44

    onClicked: {
        if (player)
            MatchDetailState.open_player(player.account_text)
    }

    Rectangle {
        objectName: "tint"
        anchors.fill: parent
        color: touch.pressed ? ThemeColors.fill_strong
                             : (touch.containsMouse || line.viewed) ? ThemeColors.fill_soft : "transparent"

        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Linear } }
    }

    Rectangle {
        objectName: "viewed_stripe"
        width: 4
        height: 44
        color: line.viewed ? ThemeColors.text : "transparent"
    }

    // Cells at fixed places, as a row layout with these widths would put
    // them: twelve lines make a scoreboard, and a layout per line and cell
    // made it slow to open. Only the name cell takes what is left.
    readonly property real name_width: Math.max(width - 24 - 28 - 116 - 84 - 56 - 404 - 5 * 16, 12)

    HeroPortrait {
        objectName: "hero_icon"
        x: 12
        y: 8
        size: 28
        image: line.player ? line.player.hero_icon : ""
    }

    Column {
        objectName: "name_cell"
        x: 56
        y: Math.round((44 - height) / 2)
        width: line.name_width

        StrongLabel {
            objectName: "player_name"
            width: parent.width
            text: Labels.player_name_or_fallback(line.player ? line.player.name : "",
                                                 line.player ? line.player.account_text : "")
        }

        TextLabel {
            id: hero_name

            objectName: "hero_name"
            width: parent.width
            text: Labels.hero_name_or_unknown(line.player ? line.player.hero_name : "")
            Accessible.role: Accessible.StaticText
            Accessible.name: hero_name.text
        }
    }

    NumberText {
        id: kda

        objectName: "kda"
        x: 56 + line.name_width + 16
        width: 116
        height: 44
        text: line.player ? line.player.kda_text : ""
    }

    NumberText {
        id: souls

        objectName: "souls"
        x: kda.x + 116 + 16
        width: 84
        height: 44
        text: line.player ? line.player.souls_text : ""
    }

    NumberText {
        id: level

        objectName: "level"
        x: souls.x + 84 + 16
        width: 56
        height: 44
        text: line.player ? line.player.level_text : ""
        color: ThemeColors.text_muted
    }

    FinalItemsStrip {
        objectName: "items"
        x: level.x + 56 + 16
        width: 404
        height: 44
        items: line.player ? line.player.items : null
    }

    Rectangle {
        objectName: "divider"
        y: 43
        width: line.width
        height: 1
        color: ThemeColors.divider
    }

    // Above everything, so the icons and texts are part of the line.
    MouseArea {
        id: touch

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: line.clicked()
    }
}

import QtQuick
import QtQuick.Layouts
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

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 16

        HeroPortrait {
            objectName: "hero_icon"
            Layout.preferredWidth: 28
            Layout.minimumWidth: 28
            Layout.maximumWidth: 28
            Layout.preferredHeight: 28
            Layout.alignment: Qt.AlignVCenter
            image: line.player ? line.player.hero_icon : ""
        }

        ColumnLayout {
            objectName: "name_cell"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            Layout.minimumWidth: 12
            spacing: 0

            StrongLabel {
                objectName: "player_name"
                Layout.fillWidth: true
                text: Labels.player_name_or_fallback(line.player ? line.player.name : "",
                                                     line.player ? line.player.account_text : "")
            }

            TextLabel {
                id: hero_name

                objectName: "hero_name"
                Layout.fillWidth: true
                text: Labels.hero_name_or_unknown(line.player ? line.player.hero_name : "")
                Accessible.role: Accessible.StaticText
                Accessible.name: hero_name.text
            }
        }

        NumberText {
            objectName: "kda"
            Layout.preferredWidth: 116; Layout.minimumWidth: 116; Layout.maximumWidth: 116
            Layout.fillHeight: true
            text: line.player ? line.player.kda_text : ""
        }

        NumberText {
            objectName: "souls"
            Layout.preferredWidth: 84; Layout.minimumWidth: 84; Layout.maximumWidth: 84
            Layout.fillHeight: true
            text: line.player ? line.player.souls_text : ""
        }

        NumberText {
            objectName: "level"
            Layout.preferredWidth: 56; Layout.minimumWidth: 56; Layout.maximumWidth: 56
            Layout.fillHeight: true
            text: line.player ? line.player.level_text : ""
            color: ThemeColors.text_muted
        }

        FinalItemsStrip {
            objectName: "items"
            Layout.preferredWidth: 404; Layout.minimumWidth: 404; Layout.maximumWidth: 404
            Layout.fillHeight: true
            items: line.player ? line.player.items : null
        }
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

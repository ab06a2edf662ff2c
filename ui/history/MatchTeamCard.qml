import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// One side of a match: a dark strip with the side's name, its victory
// chip when it won and its totals, then one line per player. It looks the
// same by day and at night. `team_data` is a MatchTeamRow row.
Column {
    id: card

    property var team_data: null

    readonly property int team: team_data ? team_data.team : 0
    readonly property color team_colour: team === 1 ? ThemeColors.team_archmother : ThemeColors.team_hidden_king

    spacing: 0

    Rectangle {
        id: strip

        objectName: "strip"
        width: card.width
        height: 36
        radius: 3
        color: ThemeColors.base_dark

        Rectangle {
            objectName: "team_bar"
            x: 8
            y: 8
            width: 4
            height: 20
            color: card.team_colour
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 12
            spacing: 12

            TitleLabel {
                objectName: "team_name"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumWidth: Math.ceil(implicitWidth)
                Layout.minimumWidth: 12
                text: Labels.team_name(card.team)
                color: card.team_colour
            }

            Loader {
                objectName: "victory_slot"
                Layout.alignment: Qt.AlignVCenter
                active: card.team_data ? card.team_data.won === true : false
                visible: active
                sourceComponent: Component {
                    MatchResultBadge {
                        won: true
                        fixed_palette: true
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
            }

            BodyLabel {
                objectName: "summary"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumWidth: Math.ceil(implicitWidth)
                Layout.minimumWidth: 12
                text: Labels.fill(Labels.pick("{} éliminations · {} âmes", "{} kills · {} souls"),
                                  card.team_data ? card.team_data.kills_text : "",
                                  card.team_data ? card.team_data.souls_text : "")
                color: ThemeColors.text_bright
            }
        }
    }

    Repeater {
        objectName: "players"
        model: card.team_data ? card.team_data.players : null

        MatchPlayerLine {
            required property var model

            // The card; none while the repeater lets the line go.
            width: parent ? parent.width : 0
            player: model
        }
    }
}

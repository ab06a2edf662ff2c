pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// A loaded match: five column titles above the two team cards, scrolling
// together. Narrower than its columns need, the table keeps its width and
// its right part is cut. The slim thumb at the right follows the scroll.
Item {
    id: board

    // 12 + 116 + 84 + 56 + 404 + 4 × 16 + 12, plus the player title's room.
    readonly property real minimum_content_width: 748 + 60

    Flickable {
        id: viewport

        objectName: "viewport"
        width: Math.max(board.width - 10, 0)
        height: board.height
        contentWidth: Math.max(viewport.width, board.minimum_content_width)
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick

        Column {
            id: content

            objectName: "content"
            width: viewport.contentWidth
            spacing: 16

            Item {
                id: header

                objectName: "header"
                width: content.width
                height: 32

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 16

                    ColumnTitle {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        text: Labels.pick("JOUEUR", "PLAYER")
                    }
                    ColumnTitle {
                        Layout.preferredWidth: 116; Layout.minimumWidth: 116; Layout.maximumWidth: 116
                        Layout.fillHeight: true
                        text: "K / D / A"
                        align_end: true
                    }
                    ColumnTitle {
                        Layout.preferredWidth: 84; Layout.minimumWidth: 84; Layout.maximumWidth: 84
                        Layout.fillHeight: true
                        text: Labels.pick("ÂMES", "SOULS")
                        align_end: true
                    }
                    ColumnTitle {
                        Layout.preferredWidth: 56; Layout.minimumWidth: 56; Layout.maximumWidth: 56
                        Layout.fillHeight: true
                        text: Labels.pick("NIV.", "LVL")
                        align_end: true
                    }
                    ColumnTitle {
                        Layout.preferredWidth: 404; Layout.minimumWidth: 404; Layout.maximumWidth: 404
                        Layout.fillHeight: true
                        text: Labels.pick("OBJETS FINAUX", "FINAL ITEMS")
                    }
                }

                Rectangle {
                    objectName: "header_rule"
                    y: 30
                    width: header.width
                    height: 2
                    color: ThemeColors.text
                }
            }

            Repeater {
                objectName: "teams"
                model: MatchDetailState.teams

                MatchTeamCard {
                    required property var model

                    width: content.width
                    team_data: model
                }
            }
        }
    }

    SlimScrollThumb {
        objectName: "thumb"
        x: viewport.width + 4
        height: board.height
        flickable: viewport
    }
}

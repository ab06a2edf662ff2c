import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The ladder among friends: the help line and the compare button, the
// refresh banner while some players failed, and the card whose table lists
// the followed players in the application's order. The card grows with its
// lines until the page is full; then its lines scroll under the fixed head
// row. A table narrower than its columns scrolls sideways.
Item {
    id: ladder

    readonly property int row_count: FriendsState.ladder_rows ? FriendsState.ladder_rows.rowCount() : 0

    readonly property string title: Labels.pick("CLASSEMENT ENTRE POTES", "FRIENDS LADDER")
    readonly property string count_text: String(ladder.row_count)
    readonly property string sort_label: {
        switch (FriendsState.sort_key) {
        case 0: return Labels.pick("PAR RANG", "BY RANK")
        case 1: return Labels.pick("PAR TAUX DE VICTOIRE", "BY WIN RATE")
        case 2: return Labels.pick("PAR KDA", "BY KDA")
        case 3: return Labels.pick("PAR NOMBRE DE MATCHS", "BY MATCHES PLAYED")
        }
        return ""
    }

    readonly property bool compare_allowed: FriendsState.ticked_count >= FriendsState.min_compare
                                            && FriendsState.ticked_count <= FriendsState.max_compare

    readonly property real top_row_height: Math.max(36, Math.ceil(help_line.implicitHeight))
    readonly property real card_y: top_row_height + 16 + (banner_slot.item ? (banner_slot.item as FriendsRefreshBanner).height + 16 : 0)
    readonly property real table_natural_height: 32 + 44 * ladder.row_count
    // At least the head row and one line, even on a page too short for them.
    readonly property real card_height: Math.min(table_natural_height + 64,
                                                 Math.max(ladder.height - ladder.card_y, 32 + 44 + 64))

    component FixedTitle: ColumnTitle {
        height: 32
    }

    // The sole way to the comparison: the button's own refusal covers the
    // pointer, the keys and the accessibility action; this covers a click
    // raised any other way.
    function compare() {
        if (ladder.compare_allowed)
            FriendsState.compare_ticked()
    }

    BodyText {
        id: help_line

        objectName: "help_line"
        x: 0
        y: 0
        width: Math.max(ladder.width - 12 - compare_button.width, 0)
        height: ladder.top_row_height
        wrapMode: Text.WordWrap
        elide: Text.ElideNone
        text: Labels.fill(FriendsState.has_my_profile
                          ? Labels.pick("Clique sur une colonne pour classer tes potes. « Avec moi » compte vos matchs dans la même équipe. Coche de {} à {} joueurs pour les comparer côte à côte.",
                                        "Click a column to rank your friends. \"With me\" counts your matches on the same team. Tick {} to {} players to compare them side by side.")
                          : Labels.pick("Clique sur une colonne pour classer tes potes. Coche de {} à {} joueurs pour les comparer côte à côte.",
                                        "Click a column to rank your friends. Tick {} to {} players to compare them side by side."),
                          FriendsState.min_compare, FriendsState.max_compare)
    }

    ActionButton {
        id: compare_button

        objectName: "compare_button"
        x: ladder.width - width
        y: 0
        width: implicitWidth
        primary: true
        enabled: ladder.compare_allowed
        label: Labels.fill(Labels.pick("Comparer ({})", "Compare ({})"), FriendsState.ticked_count)
        icon.source: "qrc:/qt/qml/Zendrift/Common/icons/icon_swap.svg"
        onClicked: ladder.compare()
    }

    Loader {
        id: banner_slot

        objectName: "banner_slot"
        x: 0
        y: ladder.top_row_height + 16
        width: ladder.width
        active: FriendsState.refresh_error !== UiErrorCode.None
        sourceComponent: FriendsRefreshBanner {}
    }

    Item {
        id: card

        objectName: "card"
        x: 0
        y: ladder.card_y
        width: ladder.width
        height: ladder.card_height

        Rectangle {
            objectName: "outline"
            y: 14
            width: card.width
            height: card.height - 14
            radius: 3
            color: "transparent"
            border.width: 1
            border.color: ThemeColors.text_dim
        }

        DottedFrame {
            objectName: "dotted_frame"
            x: 3
            y: 17
            width: card.width - 6
            height: card.height - 20
            colour: ThemeColors.text_dim
        }

        Item {
            id: title_row

            objectName: "title_row"
            x: 12
            y: 0
            width: Math.max(card.width - 24, 0)
            height: 36

            readonly property real chip_width: chip_slot.item ? (chip_slot.item as FriendsCountChip).implicitWidth : 0
            readonly property real title_x: chip_slot.item ? chip_width + 8 : 0
            readonly property real title_minimum: Math.min(Math.ceil(title_label.implicitWidth), Math.ceil(title_ellipsis.advanceWidth))
            readonly property real caption_natural: caption_slot.item ? (caption_slot.item as FriendsSortCaption).implicitWidth + 8 : 0
            // The title gives way first, down to its ellipsis; then the caption.
            readonly property real title_width: Math.max(title_minimum,
                                                         Math.min(Math.ceil(title_label.implicitWidth),
                                                                  width - title_x - caption_natural))

            TextMetrics {
                id: title_ellipsis

                font: title_label.font
                text: "\u2026"
            }

            Loader {
                id: chip_slot

                objectName: "count_chip_slot"
                x: 0
                width: item ? (item as FriendsCountChip).implicitWidth : 0
                active: ladder.count_text !== ""
                sourceComponent: FriendsCountChip {
                    objectName: "count_chip"
                }
                // Set from here: the QML tools type no id of this file inside a loaded component.
                Binding { target: chip_slot.item; property: "text"; value: ladder.count_text }
            }

            TitleLabel {
                id: title_label

                objectName: "title"
                x: title_row.title_x
                y: 36 - height
                width: title_row.title_width
                height: implicitHeight
                text: ladder.title
            }

            Loader {
                id: caption_slot

                objectName: "sort_caption_slot"
                x: title_row.title_x + title_row.title_width + 8
                width: Math.max(Math.min(item ? (item as FriendsSortCaption).implicitWidth : 0, title_row.width - x), 0)
                active: ladder.sort_label !== ""
                sourceComponent: FriendsSortCaption {
                    objectName: "sort_caption"
                }
                Binding { target: caption_slot.item; property: "text"; value: ladder.sort_label }
            }
        }

        Flickable {
            id: table

            objectName: "table"
            x: 16
            y: 48
            width: Math.max(card.width - 32, 0)
            height: Math.max(card.height - 64, 0)
            clip: true
            contentWidth: head_grid.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentWidth > width

            LadderGrid {
                id: head_grid

                table_width: table.width
                with_me: FriendsState.has_my_profile
            }

            Item {
                id: head_row

                objectName: "head_row"
                width: head_grid.width
                height: 32

                FixedTitle {
                    objectName: "position_head"
                    x: head_grid.position_x
                    width: 28
                    align_end: true
                    text: Labels.pick("N°", "NO.")
                }
                FixedTitle {
                    objectName: "player_head"
                    x: head_grid.player_x
                    width: head_grid.player_width
                    text: Labels.pick("JOUEUR", "PLAYER")
                }
                LadderSortHead {
                    objectName: "rank_head"
                    x: head_grid.rank_x
                    width: head_grid.rank_width
                    key: 0
                    text: Labels.pick("RANG", "RANK")
                }
                LadderSortHead {
                    objectName: "win_rate_head"
                    x: head_grid.win_rate_x
                    width: 84
                    key: 1
                    align_end: true
                    text: Labels.pick("VICTOIRES", "WIN RATE")
                }
                LadderSortHead {
                    objectName: "kda_head"
                    x: head_grid.kda_x
                    width: 56
                    key: 2
                    align_end: true
                    text: "KDA"
                }
                LadderSortHead {
                    objectName: "matches_head"
                    x: head_grid.matches_x
                    width: 84
                    key: 3
                    align_end: true
                    text: Labels.pick("MATCHS", "MATCHES")
                }
                Loader {
                    id: with_me_head_slot

                    objectName: "with_me_head_slot"
                    x: head_grid.with_me_x
                    active: FriendsState.has_my_profile
                    sourceComponent: WithMeHeader {}
                    // Set from here: the QML tools type no id of this file inside a loaded component.
                    Binding { target: with_me_head_slot.item; property: "width"; value: head_grid.with_me_width }
                }

                Rectangle {
                    objectName: "head_rule"
                    y: 30
                    width: head_row.width
                    height: 2
                    color: ThemeColors.text
                }
            }

            OrderedListView {
                id: lines

                objectName: "lines"
                y: 32
                width: head_grid.width
                height: Math.max(table.height - 32, 0)
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: FriendsState.ladder_rows
                reuseItems: false

                Connections {
                    target: FriendsState

                    function onSort_by() {
                        lines.order_asked()
                    }

                    function onLadder_rows_changed() {
                        lines.rows_written()
                    }
                }

                delegate: FriendsLadderRow {
                    required property var model

                    width: ListView.view.width
                    row_data: model
                }
            }
        }

        SlimScrollThumb {
            objectName: "thumb"
            x: table.x + table.width + 4
            y: table.y + 32
            height: lines.height
            flickable: lines
        }

        // A thin bar under the table while it is wider than the card.
        Rectangle {
            objectName: "side_thumb"
            visible: table.interactive
            x: table.x + table.visibleArea.xPosition * table.width
            y: table.y + table.height + 6
            width: table.visibleArea.widthRatio * table.width
            height: 4
            radius: 2
            color: ThemeColors.text_dim
        }
    }
}

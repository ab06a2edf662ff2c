import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// The loaded body of a hero's page, scrolling by itself beside a slim thumb:
// the matchups card, then the items at the left and, at the right, the
// friends ladder (from two rows) above the builds; the right column goes
// under the items when the row cannot hold both.
Item {
    id: body

    readonly property int ladder_count: ladder_rows.count
    readonly property int item_tier_count: item_rows.count
    readonly property int build_count: build_rows.count
    readonly property alias scroll_area: scroll

    FirstFrameWatch {
        id: first_frame

        visible: false
    }

    ModelRowCount {
        id: ladder_rows

        model: HeroesState.hero_ladder
    }

    ModelRowCount {
        id: item_rows

        model: HeroesState.hero_item_tiers
    }

    ModelRowCount {
        id: build_rows

        model: HeroesState.hero_builds
    }

    Flickable {
        id: scroll

        objectName: "scroll_area"
        x: 0
        y: 0
        // The 4 px gap and the thumb's 6 px column stay reserved.
        width: Math.max(body.width - 10, 0)
        height: body.height
        clip: true
        contentWidth: width
        contentHeight: stack.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: stack

            objectName: "content_stack"
            width: scroll.width
            spacing: 16

            HeroMatchups {
                objectName: "matchups"
                width: stack.width
                height: implicitHeight
            }

            Item {
                id: lower_row

                objectName: "lower_row"

                readonly property real right_minimum_width: Math.max(ladder_slot.item ? (ladder_slot.item as HeroFriendsLadder).minimum_width : 0,
                                                                     builds_slot.item ? (builds_slot.item as BuildsBlock).Layout.minimumWidth : 0)
                readonly property real items_preferred_width: items_slot.item ? Math.ceil((items_slot.item as Item).implicitWidth) : 0
                // The tier cards do not shrink, so the items need their whole width.
                readonly property real items_minimum_width: body.item_tier_count > 0 ? items_preferred_width : 0
                // Too narrow for both: the right column goes under the items.
                readonly property bool side_by_side: items_minimum_width + 24 + right_minimum_width <= width
                // The items keep their preferred width while the right column keeps its minimum.
                readonly property real items_width: side_by_side
                                                    ? Math.max(items_minimum_width, Math.min(items_preferred_width, width - 24 - right_minimum_width))
                                                    : width

                width: stack.width
                height: side_by_side ? Math.max(items_slot.height, right_column.height)
                                     : items_slot.height + 16 + right_column.height

                Column {
                    id: right_column

                    objectName: "right_column"
                    x: lower_row.side_by_side ? lower_row.items_width + 24 : 0
                    y: lower_row.side_by_side ? 0 : items_slot.height + 16
                    width: Math.max(lower_row.width - x, 0)
                    spacing: 16

                    Loader {
                        id: ladder_slot

                        objectName: "ladder_slot"
                        width: right_column.width
                        active: body.ladder_count >= 2
                        visible: active
                        sourceComponent: HeroFriendsLadder {
                            objectName: "ladder"
                            height: implicitHeight
                            rows: HeroesState.hero_ladder
                            min_matches: HeroesState.hero_ladder_min_matches
                            all_rows_clickable: true
                            onPlayer_clicked: (account) => HeroesState.open_player(account)
                        }
                    }

                    Loader {
                        id: builds_slot

                        objectName: "builds_slot"
                        width: right_column.width
                        // Under the friends ladder the builds open below the
                        // window's fold: they are made in the frames after the
                        // page's first. The ladder is never narrower than the
                        // builds can be, so their coming later moves nothing.
                        active: body.build_count > 0 && (!ladder_slot.active || first_frame.drawn)
                        visible: active
                        sourceComponent: BuildsBlock {
                            readonly property real minimum_width: Layout.minimumWidth

                            objectName: "builds"
                            height: implicitHeight
                            builds: HeroesState.hero_builds
                            // Made late under the ladder: one with the card, the others
                            // a frame later. The ladder's model, as its loader's id
                            // cannot be read from here.
                            made_at_once: HeroesState.hero_ladder && HeroesState.hero_ladder.rowCount() >= 2 ? 1 : 2
                            title: Labels.pick("BUILDS POPULAIRES", "POPULAR BUILDS")
                        }
                    }

                    Loader {
                        objectName: "builds_empty_slot"
                        width: right_column.width
                        active: body.build_count === 0
                        visible: active
                        sourceComponent: BodyText {
                            objectName: "builds_empty"
                            height: implicitHeight
                            wrapMode: Text.WordWrap
                            elide: Text.ElideNone
                            text: Labels.pick("Aucun build communautaire n'a été assez joué dans cette tranche.",
                                              "No community build was played enough in this bracket.")
                        }
                    }
                }

                // Declared after the right column so that it is made before
                // it: the column's texts are then laid out once, at the width
                // the items leave them, not again when the items arrive.
                Loader {
                    id: items_slot

                    objectName: "items_slot"
                    x: 0
                    y: 0
                    width: lower_row.items_width
                    height: item ? (item as Item).implicitHeight : 0
                    sourceComponent: body.item_tier_count > 0 ? item_tiers : items_empty
                }
            }
        }
    }

    SlimScrollThumb {
        objectName: "scroll_thumb"
        x: scroll.width + 4
        y: 0
        height: body.height
        flickable: scroll
    }

    Component {
        id: item_tiers

        ItemTierList {
            objectName: "item_tiers"
            explanation: Labels.pick("Taux de victoire du héros quand il achète l'objet, puis part de ses matchs où il l'achète.",
                                     "Win rate of the hero when it buys the item, then the share of its matches it buys it in.")
            tiers: HeroesState.hero_item_tiers
        }
    }

    Component {
        id: items_empty

        BodyText {
            objectName: "items_empty"
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
            text: Labels.pick("Pas assez de matchs dans cette tranche pour classer les objets.",
                              "Not enough matches in this bracket to rank the items.")
        }
    }
}

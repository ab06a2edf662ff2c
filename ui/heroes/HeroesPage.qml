import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The Heroes page: the meta filters above a view area that shows either the
// heroes list or one hero's page. While the list shows, the hero search sits
// beside the selectors when the row leaves it room, else on a line of its
// own below them; a hero page has no hero search.
PageLayout {
    id: page

    anchors.fill: parent
    title: Labels.pick("HÉROS", "HEROES")
    subtitle: Labels.pick("TAUX DE VICTOIRE · OBJETS · BUILDS", "WIN RATES · ITEMS · BUILDS")
    content_maximum_width: 1180
    content_minimum_height: filter_block.height + 16

    readonly property bool has_rank_brackets: HeroesState.rank_brackets.length > 0
    readonly property bool list_shown: !HeroesState.hero_page_open

    // The selectors keep their own widths, 16 apart.
    readonly property real selector_group_width: (rank_slot.item ? (rank_slot.item as RankBracketSelector).implicitWidth + 16 : 0)
                                                 + period_selector.implicitWidth
    readonly property bool row_is_wide: page.wide_row(filter_row.width, page.selector_group_width)
    readonly property bool search_inline: page.list_shown && page.row_is_wide
    readonly property bool search_below: page.list_shown && !page.row_is_wide

    // Wide enough when the hero search still gets 168 px beside the group.
    function wide_row(row_width, group_width) {
        return row_width >= group_width + 16 + 168
    }

    Item {
        id: filter_block

        objectName: "filter_block"
        width: parent.width
        height: filter_row.height + (page.search_below ? 8 + 36 : 0)

        Item {
            id: filter_row

            objectName: "filter_row"
            width: filter_block.width
            height: 36

            Item {
                id: selector_group

                objectName: "selector_group"
                width: page.selector_group_width
                height: filter_row.height

                Loader {
                    id: rank_slot

                    objectName: "rank_bracket_slot"
                    x: 0
                    height: selector_group.height
                    active: page.has_rank_brackets
                    sourceComponent: RankBracketSelector {}
                }

                ChoiceSelector {
                    id: period_selector

                    objectName: "period_selector"
                    x: rank_slot.item ? (rank_slot.item as RankBracketSelector).implicitWidth + 16 : 0
                    width: implicitWidth
                    height: 36
                    options: [Labels.pick("7 jours", "7 days"), Labels.pick("30 jours", "30 days"),
                              Labels.pick("90 jours", "90 days")]
                    target: HeroesState
                    target_property: "period_index"
                    onChosen: HeroesState.meta_filter_changed()
                }
            }
        }

        // One field for both places, so moving it keeps its text and focus.
        HeroSearchField {
            id: hero_search

            objectName: "hero_search"
            visible: page.list_shown
            x: page.search_inline ? page.selector_group_width + 16 : 0
            y: page.search_inline ? 0 : filter_row.height + 8
            width: page.search_inline ? Math.max(filter_row.width - x, 0) : filter_block.width
        }
    }

    Item {
        id: view_area

        objectName: "view_area"
        y: filter_block.height + 16
        width: parent.width
        height: Math.max(parent.height - y, 0)

        Loader {
            objectName: "hero_page_slot"
            anchors.fill: parent
            active: HeroesState.hero_page_open
            sourceComponent: HeroPageSlot {}
        }

        // Kept, hidden, while a hero's page is open.
        KeptLoader {
            objectName: "heroes_list_slot"
            anchors.fill: parent
            shown: page.list_shown
            sourceComponent: HeroesListArea {}
        }
    }
}

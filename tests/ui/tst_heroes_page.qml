import QtQuick
import QtTest
import Zendrift
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "HeroesPage"
    when: windowShown
    visible: true
    width: 1500
    height: 900

    Component { id: host_component; Item {} }
    Component { id: page_component; HeroesPage {} }

    function cleanup() {
        TestHooks.set(HeroesState, "hero_page_open", false)
        TestHooks.set(HeroesState, "rank_brackets", [])
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make(w, h) {
        const host = createTemporaryObject(host_component, test_case, { width: w, height: h })
        const page = page_component.createObject(host)
        TestHooks.frame_shown(page)
        return page
    }

    // The selectors' own widths, standing in for what their options need.
    function set_selector_widths(page, rank_width, period_width) {
        const rank = findChild(page, "rank_bracket_slot").item
        if (rank)
            rank.implicitWidth = rank_width
        findChild(page, "period_selector").implicitWidth = period_width
    }

    function test_wide_row_rule_data() {
        return [
            { tag: "700 leaves 188", row: 904, group: 700, wide: true },
            { tag: "720 leaves exactly 168", row: 904, group: 720, wide: true },
            { tag: "721 leaves 167", row: 904, group: 721, wide: false },
            { tag: "wider row", row: 1180, group: 721, wide: true },
        ]
    }

    function test_wide_row_rule(data) {
        const page = make(968, 700)
        compare(page.wide_row(data.row, data.group), data.wide)
    }

    function test_hero_search_placement_data() {
        // At the smallest window the filter row is 904 px wide.
        return [
            { tag: "list, group 700", open: false, ranks: [], rank: 0, period: 700, inline: true, below: false, inline_width: 188 },
            { tag: "list, group 720", open: false, ranks: [], rank: 0, period: 720, inline: true, below: false, inline_width: 168 },
            { tag: "list, group 721", open: false, ranks: [], rank: 0, period: 721, inline: false, below: true },
            { tag: "list, ranks 284 + 400", open: false, ranks: ["Initié"], rank: 284, period: 400, inline: true, below: false, inline_width: 188 },
            { tag: "list, ranks 304 + 400", open: false, ranks: ["Initié"], rank: 304, period: 400, inline: true, below: false, inline_width: 168 },
            { tag: "list, ranks 305 + 400", open: false, ranks: ["Initié"], rank: 305, period: 400, inline: false, below: true },
            { tag: "hero page, wide", open: true, ranks: [], rank: 0, period: 200, inline: false, below: false },
            { tag: "hero page, narrow", open: true, ranks: [], rank: 0, period: 800, inline: false, below: false },
        ]
    }

    function test_hero_search_placement(data) {
        TestHooks.set(HeroesState, "rank_brackets", data.ranks)
        TestHooks.set(HeroesState, "hero_page_open", data.open)
        const page = make(968, 700)
        set_selector_widths(page, data.rank, data.period)
        const search = findChild(page, "hero_search")
        compare(search.visible, data.inline || data.below)
        compare(page.search_inline, data.inline)
        compare(page.search_below, data.below)
        const block = findChild(page, "filter_block")
        compare(block.width, 904)
        compare(block.height, data.below ? 36 + 8 + 36 : 36)
        const area = findChild(page, "view_area")
        compare(area.y, block.height + 16)
        compare(area.height, 562 - block.height - 16)
        if (data.inline) {
            compare(search.width, data.inline_width)
            compare(search.height, 36)
            compare(search.mapToItem(block, 0, 0).x, 904 - data.inline_width)
        }
        if (data.below) {
            compare([search.mapToItem(block, 0, 0).y, search.width, search.height], [44, 904, 36])
        }
    }

    function test_selector_group_lays_out_its_cells() {
        TestHooks.set(HeroesState, "rank_brackets", ["Initié", "Éclaireur"])
        const page = make(968, 700)
        set_selector_widths(page, 250, 300)
        const rank = findChild(page, "rank_bracket_slot").item
        const period = findChild(page, "period_selector")
        compare([rank.mapToItem(page, 0, 0).x, rank.height], [32, 36])
        compare([period.mapToItem(page, 0, 0).x, period.width, period.height], [32 + 250 + 16, 300, 36])
        compare(page.selector_group_width, 566)
        TestHooks.set(HeroesState, "rank_brackets", [])
        compare(findChild(page, "rank_bracket_slot").item, null)
        compare(period.mapToItem(page, 0, 0).x, 32)
        compare(page.selector_group_width, 300)
    }

    function test_losing_the_rank_selector_can_widen_the_row() {
        TestHooks.set(HeroesState, "rank_brackets", ["Initié"])
        const page = make(968, 700)
        set_selector_widths(page, 300, 500)
        verify(page.search_below)
        TestHooks.set(HeroesState, "rank_brackets", [])
        verify(page.search_inline)
        compare(findChild(page, "hero_search").y, 0)
    }

    function test_list_or_hero_page_data() {
        return [
            { tag: "list", open: false, list: true },
            { tag: "hero page", open: true, list: false },
        ]
    }

    function test_list_or_hero_page(data) {
        const page = make(968, 700)
        const list = findChild(page, "heroes_list_slot").item
        TestHooks.set(HeroesState, "hero_page_open", data.open)
        const hero = findChild(page, "hero_page_slot").item
        // The list stays made under a hero's page, hidden, and comes back as it was.
        compare(findChild(page, "heroes_list_slot").item, list)
        compare(findChild(page, "heroes_list_slot").visible, data.list)
        compare(hero !== null, !data.list)
        const view = data.list ? list : hero
        const area = findChild(page, "view_area")
        compare([view.x, view.y, view.width, view.height], [0, 0, area.width, area.height])
        TestHooks.set(HeroesState, "hero_page_open", false)
        compare(findChild(page, "heroes_list_slot").item, list)
        verify(findChild(page, "heroes_list_slot").visible)
    }

    function test_closing_the_hero_page_brings_the_search_back_where_the_width_says() {
        TestHooks.set(HeroesState, "hero_page_open", true)
        const page = make(968, 700)
        set_selector_widths(page, 0, 721)
        verify(!findChild(page, "hero_search").visible)
        TestHooks.set(HeroesState, "hero_page_open", false)
        verify(findChild(page, "hero_search").visible)
        verify(page.search_below)
    }

    function test_crossing_the_threshold_while_resizing() {
        const host = createTemporaryObject(host_component, test_case, { width: 968, height: 700 })
        const page = page_component.createObject(host)
        set_selector_widths(page, 0, 721)
        const search = findChild(page, "hero_search")
        search.text = "hay"
        compare([page.search_below, search.y, search.width], [true, 44, 904])
        host.width = 969
        // The same field moves up beside the selectors, its text kept.
        compare(findChild(page, "hero_search"), search)
        compare([page.search_inline, search.y, search.text], [true, 0, "hay"])
        host.width = 968
        compare([page.search_below, search.y, search.text], [true, 44, "hay"])
    }

    function test_header_texts_data() {
        return [
            { tag: "fr", language: 0, title: "HÉROS", subtitle: "TAUX DE VICTOIRE · OBJETS · BUILDS" },
            { tag: "en", language: 1, title: "HEROES", subtitle: "WIN RATES · ITEMS · BUILDS" },
        ]
    }

    function test_header_texts(data) {
        const page = make(1168, 800)
        TestHooks.set(AppInfo, "language_index", data.language)
        const frame = findChild(page, "page_frame")
        compare(findChild(frame, "title").text, data.title)
        compare(findChild(frame, "subtitle").text, data.subtitle)
        compare(findChild(page, "content_column").width, 1104)
    }
}

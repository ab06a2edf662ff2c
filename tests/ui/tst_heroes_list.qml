import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals
import Zendrift.Heroes

TestCase {
    id: test_case

    name: "HeroesList"
    when: windowShown
    visible: true
    width: 1300
    height: 900

    Component { id: area_component; HeroesListArea { width: 1180; height: 700 } }

    SignalSpy { id: sort_spy; target: HeroesState; signalName: "sort_hero_rows" }
    SignalSpy { id: open_spy; target: HeroesState; signalName: "open_hero" }
    SignalSpy { id: retry_spy; target: HeroesState; signalName: "retry_heroes" }

    readonly property var titles: ["hero_title", "win_rate_title", "pick_rate_title", "ban_rate_title", "matches_title"]
    readonly property var slots: ["loading_slot", "error_slot", "stale_slot", "no_data_slot", "no_match_slot", "list_slot"]

    function hero(id, name, win_ratio, pick_ratio) {
        return { id: id, name: name, icon: "", win_rate: "55,0 %", pick_rate: "12,0 %", ban_rate: "—",
                 matches: "1 204", win_ratio: win_ratio, pick_ratio: pick_ratio }
    }

    function init() {
        sort_spy.clear()
        open_spy.clear()
        retry_spy.clear()
    }

    function cleanup() {
        TestHooks.set(HeroesState, "hero_list_rows", [])
        TestHooks.set(HeroesState, "hero_list_state", LoadState.NothingRequested)
        TestHooks.set(HeroesState, "hero_list_stale_error", UiErrorCode.None)
        TestHooks.set(HeroesState, "hero_list_error", UiErrorCode.None)
        TestHooks.set(HeroesState, "hero_count", 0)
        TestHooks.set(HeroesState, "hero_sort_column", 1)
        TestHooks.set(HeroesState, "hero_sort_descending", true)
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make(state, stale, total, rows) {
        TestHooks.set(HeroesState, "hero_list_rows", rows)
        TestHooks.set(HeroesState, "hero_count", total)
        TestHooks.set(HeroesState, "hero_list_stale_error", stale)
        TestHooks.set(HeroesState, "hero_list_state", state)
        const area = createTemporaryObject(area_component, test_case)
        TestHooks.frame_shown(area)
        return area
    }

    function present(area) {
        return slots.filter((name) => findChild(area, name).item !== null)
    }

    function test_the_views_follow_the_state_the_stale_code_and_the_counts_data() {
        const two = [hero("1", "Abrams", 0.6, 0.2), hero("2", "Bebop", 0.4, 0.1)]
        return [
            { tag: "never requested", state: LoadState.NothingRequested, stale: 0, total: 0, rows: [], views: ["loading_slot"] },
            { tag: "loading over rows", state: LoadState.Loading, stale: 2, total: 2, rows: two, views: ["loading_slot"] },
            { tag: "failed over rows and a stale code", state: LoadState.Failed, stale: 2, total: 2, rows: two, views: ["error_slot"] },
            { tag: "loaded", state: LoadState.Loaded, stale: 0, total: 2, rows: two, views: ["list_slot"] },
            { tag: "loaded, stale", state: LoadState.Loaded, stale: 2, total: 2, rows: two, views: ["stale_slot", "list_slot"] },
            { tag: "no hero", state: LoadState.Loaded, stale: 0, total: 0, rows: [], views: ["no_data_slot"] },
            { tag: "no hero, stale", state: LoadState.Loaded, stale: 3, total: 0, rows: [], views: ["stale_slot", "no_data_slot"] },
            { tag: "none matches", state: LoadState.Loaded, stale: 0, total: 2, rows: [], views: ["no_match_slot"] },
        ]
    }

    function test_the_views_follow_the_state_the_stale_code_and_the_counts(data) {
        const area = make(data.state, data.stale, data.total, data.rows)
        compare(present(area), data.views)
        for (const name of data.views)
            compare(findChild(area, name).item.width, 1180, name)
    }

    function test_the_banner_stands_32_px_high_12_above_the_list() {
        const area = make(LoadState.Loaded, 2, 1, [hero("1", "Abrams", 0.6, 0.2)])
        const banner = findChild(area, "stale_slot")
        const list = findChild(area, "list_slot")
        compare([banner.y, banner.height], [0, 32])
        compare(list.y, 32 + 12)
        compare(list.height, 700 - 44)
        compare(findChild(banner.item, "sentence").text, "Données enregistrées lors de la dernière consultation — Trop de requêtes")
        TestHooks.set(AppInfo, "language_index", 1)
        compare(findChild(banner.item, "sentence").text, "Data saved the last time it was looked at — Too many requests")
        // A search that keeps nothing swaps the list for the no-match panel in its place.
        TestHooks.set(HeroesState, "hero_list_rows", [])
        compare(present(area), ["stale_slot", "no_match_slot"])
        tryCompare(findChild(area, "no_match_slot"), "y", 44)
    }

    function test_the_error_view_retries() {
        const area = make(LoadState.Failed, 0, 0, [])
        const panel = findChild(area, "error_slot").item
        mouseClick(findChild(panel, "retry_button"))
        compare(retry_spy.count, 1)
    }

    function test_count_and_title_follow_the_shown_rows_data() {
        return [
            { tag: "one, fr", language: 0, rows: 1, count: "1", title: "HÉROS CLASSÉ", caption: "MATCHS CLASSÉS ET STANDARD" },
            { tag: "three, fr", language: 0, rows: 3, count: "3", title: "HÉROS CLASSÉS", caption: "MATCHS CLASSÉS ET STANDARD" },
            { tag: "one, en", language: 1, rows: 1, count: "1", title: "HERO RANKED", caption: "RANKED AND STANDARD MATCHES" },
            { tag: "two, en", language: 1, rows: 2, count: "2", title: "HEROES RANKED", caption: "RANKED AND STANDARD MATCHES" },
            { tag: "two, language 2", language: 2, rows: 2, count: "2", title: "HÉROS CLASSÉS", caption: "MATCHS CLASSÉS ET STANDARD" },
        ]
    }

    function test_count_and_title_follow_the_shown_rows(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const rows = []
        for (let index = 0; index < data.rows; ++index)
            rows.push(hero(String(index + 1), "Hero " + index, 0.5, 0))
        const area = make(LoadState.Loaded, 0, 37, rows)
        const panel = findChild(area, "list_slot").item
        compare(findChild(panel, "count_chip").text, data.count)
        compare(findChild(panel, "title").text, data.title)
        compare(findChild(panel, "caption").text, data.caption)
        compare(findChild(panel, "heroes_table").width, 1180 - 32)
    }

    function test_exactly_the_sorting_title_shows_its_chevron_data() {
        return [
            { tag: "win rate down", column: 1, descending: true, shown: ["win_rate_title"], icon: "down" },
            { tag: "hero up", column: 0, descending: false, shown: ["hero_title"], icon: "up" },
            { tag: "bans up", column: 3, descending: false, shown: ["ban_rate_title"], icon: "up" },
            { tag: "matches down", column: 4, descending: true, shown: ["matches_title"], icon: "down" },
            { tag: "no such column", column: 9, descending: true, shown: [], icon: "" },
        ]
    }

    function test_exactly_the_sorting_title_shows_its_chevron(data) {
        TestHooks.set(HeroesState, "hero_sort_column", data.column)
        TestHooks.set(HeroesState, "hero_sort_descending", data.descending)
        const area = make(LoadState.Loaded, 0, 1, [hero("1", "Abrams", 0.6, 0.2)])
        const shown = titles.filter((name) => findChild(findChild(area, name), "chevron").opacity > 0)
        compare(shown, data.shown)
        for (const name of titles) {
            const cell = findChild(area, name)
            const title = findChild(cell, "title")
            compare(findChild(cell, "chevron_slot").x, title.x + title.width + 4, name)
            const selected = data.shown.indexOf(name) >= 0
            verify(Qt.colorEqual(title.color, selected ? "#16130F" : "#463E32"), name + " " + title.color)
            if (selected)
                verify(String(findChild(cell, "chevron").source).indexOf("chevron_" + data.icon) >= 0)
        }
    }

    function test_titles_stand_over_their_figures_and_click_to_sort() {
        const area = make(LoadState.Loaded, 0, 1, [hero("7", "Abrams", 0.6, 0.25)])
        const table = findChild(area, "heroes_table")
        tryVerify(() => findChild(table, "matches") !== null)
        const pairs = [["win_rate_title", "win_rate", 1], ["pick_rate_title", "pick_rate", 2],
                       ["ban_rate_title", "ban_rate", 3], ["matches_title", "matches", 4]]
        for (const [title_name, value_name, column] of pairs) {
            const cell = findChild(table, title_name)
            const value = findChild(table, value_name)
            // Right edges meet: titles and figures end at the column's edge.
            compare(cell.mapToItem(table, cell.width, 0).x, value.mapToItem(table, value.width, 0).x, title_name)
            mouseClick(cell)
            compare(sort_spy.signalArguments[sort_spy.count - 1][0], column)
        }
        mouseClick(findChild(table, "hero_title"))
        compare(sort_spy.signalArguments[sort_spy.count - 1][0], 0)
        compare(findChild(table, "header").width + 10, table.width)
    }

    function test_a_row_shows_its_hero_and_opens_it() {
        TestHooks.set(Theme, "is_night", true)
        const area = make(LoadState.Loaded, 0, 2, [hero("7", "<b>Abrams</b>", 0.6, 0.25), hero("8", "Bebop", 0.45, 0)])
        const table = findChild(area, "heroes_table")
        tryVerify(() => findChild(table, "win_rate") !== null)
        const name = findChild(table, "name")
        compare(name.textFormat, Text.PlainText)
        compare(name.text, "<b>Abrams</b>")
        verify(Qt.colorEqual(findChild(table, "win_rate").color, "#7FE3B4"))
        const bar = findChild(table, "pick_rate_bar")
        compare([bar.width, bar.shown_ratio], [124, 0.25])
        mouseClick(name)
        compare(open_spy.count, 1)
        compare(open_spy.signalArguments[0][0], "7")
    }
}

import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals
import Zendrift.Profile

TestCase {
    id: test_case

    name: "ProfileHeroesTable"
    when: windowShown
    visible: true
    width: 1200
    height: 700

    Component { id: section_component; HeroesPlayedSection { width: 936; height: 400 } }
    Component { id: bar_component; HeroStatCells { width: 100 } }

    SignalSpy { id: sort_spy; target: PlayerState; signalName: "sort_hero_stats" }
    SignalSpy { id: open_spy; target: PlayerState; signalName: "open_player_hero" }

    readonly property var titles: ["hero_title", "matches_title", "win_rate_title", "kda_title"]

    function hero(id, name, ratio) {
        return { id: id, name: name, icon: "", matches: "12", win_rate: "50,0 %", kda: "3,00",
                 average_kda: "1,0 / 2,0 / 3,0", win_ratio: ratio }
    }

    function init() {
        sort_spy.clear()
        open_spy.clear()
    }

    function cleanup() {
        TestHooks.set(PlayerState, "hero_stats_rows", [])
        TestHooks.set(PlayerState, "hero_stats_sort_column", 1)
        TestHooks.set(PlayerState, "hero_stats_descending", true)
        TestHooks.set(PlayerState, "heroes_played_text", "")
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make(rows) {
        TestHooks.set(PlayerState, "hero_stats_rows", rows)
        const section = createTemporaryObject(section_component, test_case)
        TestHooks.frame_shown(section)
        return section
    }

    function shown_chevrons(section) {
        return titles.filter((name) => findChild(findChild(section, name), "chevron").opacity > 0)
    }

    function test_exactly_the_selected_title_shows_its_chevron_data() {
        return [
            { tag: "matches down", column: 1, descending: true, shown: ["matches_title"], icon: "down" },
            { tag: "matches up", column: 1, descending: false, shown: ["matches_title"], icon: "up" },
            { tag: "hero up", column: 0, descending: false, shown: ["hero_title"], icon: "up" },
            { tag: "kda down", column: 3, descending: true, shown: ["kda_title"], icon: "down" },
            { tag: "no such column", column: 7, descending: true, shown: [], icon: "" },
        ]
    }

    function test_exactly_the_selected_title_shows_its_chevron(data) {
        TestHooks.set(PlayerState, "hero_stats_sort_column", data.column)
        TestHooks.set(PlayerState, "hero_stats_descending", data.descending)
        const section = make([])
        compare(shown_chevrons(section), data.shown)
        for (const name of titles) {
            const cell = findChild(section, name)
            const title = findChild(cell, "title")
            const slot = findChild(cell, "chevron_slot")
            // The slot is reserved whether or not it shows: selecting never moves a title.
            compare(slot.width, 12)
            compare(slot.x, title.x + title.width + 4)
            const selected = data.shown.indexOf(name) >= 0
            verify(Qt.colorEqual(title.color, selected ? "#16130F" : "#463E32"), name + " " + title.color)
            if (selected)
                verify(String(findChild(cell, "chevron").source).indexOf("chevron_" + data.icon) >= 0)
        }
        // Numeric titles and their chevrons end at the cell's right edge.
        const kda = findChild(section, "kda_title")
        const kda_slot = findChild(kda, "chevron_slot")
        compare(kda_slot.x + 12, kda.width)
        compare(findChild(findChild(section, "hero_title"), "title").x, 0)
    }

    function test_titles_raise_their_column_and_the_last_one_nothing() {
        const section = make([])
        for (let column = 0; column < 4; ++column)
            mouseClick(findChild(section, titles[column]))
        mouseClick(findChild(section, "average_kda_title"))
        compare(sort_spy.count, 4)
        compare([0, 1, 2, 3].map((index) => sort_spy.signalArguments[index][0]), [0, 1, 2, 3])
        // Nothing changes locally: the application writes the order back.
        compare(shown_chevrons(section), ["matches_title"])
    }

    function test_hovering_a_muted_title_brightens_it() {
        const section = make([])
        const title = findChild(findChild(section, "kda_title"), "title")
        verify(Qt.colorEqual(title.color, "#463E32"))
        mouseMove(findChild(section, "kda_title"), 10, 16)
        tryVerify(() => Qt.colorEqual(title.color, "#16130F"))
        mouseMove(section, 5, 300)
        tryVerify(() => Qt.colorEqual(title.color, "#463E32"))
    }

    function test_layout_of_the_section_and_the_columns() {
        TestHooks.set(PlayerState, "heroes_played_text", "12")
        const section = make([hero("1", "Vesper", 0.5)])
        const table = findChild(section, "heroes_table")
        compare([table.x, table.y, table.width, table.height], [16, 48, 904, 336])
        const header = findChild(section, "header")
        // The header and the rows end 10 px before the table's right edge.
        compare(header.width, 904 - 10)
        const matches = findChild(section, "matches_title")
        compare(matches.mapToItem(header, 0, 0).x, 894 - 12 - 168 - 16 - 84 - 16 - 168 - 16 - 84)
        compare(matches.width, 84)
        compare(findChild(section, "win_rate_title").width, 168)
        const chip = findChild(section, "count_chip")
        compare(chip.text, "12")
        const title = findChild(section, "title")
        fuzzyCompare(title.mapToItem(section, 0, 0).x, 12 + chip.width + 8, 1)
        TestHooks.set(PlayerState, "heroes_played_text", "")
        tryCompare(title, "x", 0)
        compare(section.minimum_height, 82 + 64)
    }

    function test_rows_show_their_values_and_open_their_hero() {
        const section = make([hero("3", "Maelis", 0.5), hero("7", "", 0.6), hero("9", "Ilka", 0.4)])
        const list = findChild(section, "rows")
        tryCompare(list, "count", 3)
        const rows = [0, 1, 2].map((index) => list.itemAtIndex(index))
        compare(rows.map((row) => findChild(row, "name").text), ["Maelis", "Héros inconnu", "Ilka"])
        compare(rows.map((row) => row.y), [0, 44, 88])
        // Only a ratio above one half colours the win rate.
        verify(Qt.colorEqual(findChild(rows[0], "win_rate").color, "#16130F"))
        verify(Qt.colorEqual(findChild(rows[1], "win_rate").color, "#0E5233"))
        verify(Qt.colorEqual(findChild(rows[2], "win_rate").color, "#16130F"))
        verify(Qt.colorEqual(findChild(rows[0], "average_kda").color, "#463E32"))
        mouseClick(rows[2], 600, 22)
        mouseClick(findChild(rows[1], "icon"))
        compare(open_spy.count, 2)
        compare([open_spy.signalArguments[0][0], open_spy.signalArguments[1][0]], ["9", "7"])
        // Few rows fit: no thumb.
        compare(findChild(section, "thumb"), null)
    }

    function test_win_rate_bar_data() {
        return [
            { tag: "0.6", ratio: 0.6, x: 50, width: 20, colour: "#0E5233" },
            { tag: "0.4", ratio: 0.4, x: 30, width: 20, colour: "#8C2118" },
            { tag: "0.1 clamped", ratio: 0.1, x: 0, width: 50, colour: "#8C2118" },
            { tag: "1 fills the right half", ratio: 1, x: 50, width: 50, colour: "#0E5233" },
            { tag: "one half", ratio: 0.5, x: 50, width: 0, colour: "#0E5233" },
        ]
    }

    function test_win_rate_bar(data) {
        const bar = createTemporaryObject(bar_component, test_case, { ratio: data.ratio, span: 0.25 })
        const fill = findChild(bar, "fill")
        fuzzyCompare(fill.x, data.x, 0.0001)
        fuzzyCompare(fill.width, data.width, 0.0001)
        compare([fill.y, fill.height], [2, 6])
        verify(Qt.colorEqual(fill.color, data.colour), fill.color)
        const tick = findChild(bar, "tick")
        compare([tick.x, tick.width, tick.height], [49.5, 1, 10])
        // The default span is 0.1: 0.6 already fills the right half.
        const default_span = createTemporaryObject(bar_component, test_case, { ratio: 0.6 })
        fuzzyCompare(findChild(default_span, "fill").width, 50, 0.0001)
    }
}

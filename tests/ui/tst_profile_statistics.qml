import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals
import Zendrift.Profile

TestCase {
    id: test_case

    name: "ProfileStatistics"
    when: windowShown
    visible: true
    width: 1300
    height: 400

    Component { id: block_component; ProfileSummaryTiles {} }
    Component { id: ratio_component; RatioBar { width: 200 } }

    function cleanup() {
        for (const name of ["matches_text", "wins_text", "losses_text", "win_rate_text", "kda_text", "average_kda_text"])
            TestHooks.set(PlayerState, name, "")
        TestHooks.set(PlayerState, "win_rate", 0)
        TestHooks.set(PlayerState, "recent_form", [])
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make(width) {
        const block = createTemporaryObject(block_component, test_case, { width: width })
        block.height = block.implicitHeight
        TestHooks.frame_shown(block)
        return block
    }

    function fill_figures(win_rate) {
        TestHooks.set(PlayerState, "matches_text", "75")
        TestHooks.set(PlayerState, "wins_text", "1")
        TestHooks.set(PlayerState, "losses_text", "0")
        TestHooks.set(PlayerState, "win_rate_text", "46,7 %")
        TestHooks.set(PlayerState, "win_rate", win_rate)
        TestHooks.set(PlayerState, "kda_text", "3,46")
        TestHooks.set(PlayerState, "average_kda_text", "8,4 / 6,4 / 13,8")
    }

    function test_tiles_show_the_figures_in_the_language_data() {
        return [
            { tag: "fr", language: 0, captions: ["MATCHS", "VICTOIRES", "KDA"],
              details: ["1 victoires · 0 défaites", "matchs classés et standard", "8,4 / 6,4 / 13,8"] },
            { tag: "en", language: 1, captions: ["MATCHES", "WIN RATE", "KDA"],
              details: ["1 wins · 0 defeats", "ranked and standard matches", "8,4 / 6,4 / 13,8"] },
        ]
    }

    function test_tiles_show_the_figures_in_the_language(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        fill_figures(0.467)
        const block = make(1104)
        const tiles = ["matches_tile", "rate_tile", "kda_tile"].map((name) => findChild(block, name))
        compare(tiles.map((tile) => findChild(tile, "caption").text), data.captions)
        compare(tiles.map((tile) => findChild(tile, "detail").text), data.details)
        compare(tiles.map((tile) => findChild(findChild(tile, "value_box"), "label").text), ["75", "46,7 %", "3,46"])
    }

    function test_win_rate_colour_turns_only_above_one_half_data() {
        return [
            { tag: "none", ratio: 0, colour: "#F4E9D3" },
            { tag: "one half", ratio: 0.5, colour: "#F4E9D3" },
            { tag: "50.1 %", ratio: 0.501, colour: "#70F8C1" },
        ]
    }

    function test_win_rate_colour_turns_only_above_one_half(data) {
        fill_figures(data.ratio)
        const block = make(1104)
        for (const night of [false, true]) {
            TestHooks.set(Theme, "is_night", night)
            const label = findChild(findChild(findChild(block, "rate_tile"), "value_box"), "label")
            verify(Qt.colorEqual(label.color, data.colour), label.color)
            verify(Qt.colorEqual(findChild(findChild(block, "matches_tile"), "value_box").text_colour, "#F4E9D3"))
            const bar = findChild(block, "rate_bar")
            verify(Qt.colorEqual(bar.fill_colour, night ? "#7FE3B4" : "#0E5233"))
            compare(bar.ratio, data.ratio)
        }
    }

    function test_ratio_bar_clamps_its_fill_data() {
        return [
            { tag: "negative", ratio: -0.3, width: 0 },
            { tag: "zero", ratio: 0, width: 0 },
            { tag: "a quarter", ratio: 0.25, width: 50 },
            { tag: "above one", ratio: 1.7, width: 200 },
        ]
    }

    function test_ratio_bar_clamps_its_fill(data) {
        const bar = createTemporaryObject(ratio_component, test_case, { ratio: data.ratio })
        compare(findChild(bar, "fill").width, data.width)
        compare(findChild(bar, "track").width, 200)
        compare(bar.height, 6)
    }

    function test_row_layout_shares_the_width_and_keeps_the_rules_and_form() {
        fill_figures(0.467)
        TestHooks.set(PlayerState, "recent_form", [{ won: true }, { won: false }, { won: true }])
        for (const width of [1180, 904, 500]) {
            const block = make(width)
            const matches = findChild(block, "matches_tile")
            const column = findChild(block, "rate_column")
            const kda = findChild(block, "kda_tile")
            const rules = ["first_rule", "second_rule", "third_rule"].map((name) => findChild(block, name))
            const recent = findChild(block, "recent_form")
            compare(rules.map((rule) => rule.width), [2, 2, 2])
            compare(rules.map((rule) => rule.height), [block.height, block.height, block.height])
            compare(recent.width, recent.preferred_width)
            verify(column.width >= 56)
            verify(findChild(block, "rate_bar").width >= 56)
            // Every cell 24 px after the previous one.
            fuzzyCompare(rules[0].x, matches.x + matches.width + 24, 0.01)
            fuzzyCompare(column.x, rules[0].x + 2 + 24, 0.01)
            fuzzyCompare(kda.x, rules[1].x + 2 + 24, 0.01)
            fuzzyCompare(recent.x, rules[2].x + 2 + 24, 0.01)
            if (width >= block.preferred_width) {
                fuzzyCompare(recent.x + recent.width, width, 0.01)
                // The extra width above the preferred ones goes evenly to the three.
                const extra = (width - block.preferred_width) / 3
                fuzzyCompare(matches.width - block.preferreds[0], extra, 0.01)
                fuzzyCompare(kda.width - block.preferreds[2], extra, 0.01)
            }
            // The win-rate column is its tile plus the 8 px gap and the 6 px bar.
            compare(block.implicitHeight >= findChild(block, "rate_tile").stacked_height + 14, true)
        }
    }

    function test_recent_form_marks_data() {
        return [
            { tag: "day", night: false, win: "#0E5233", loss: "#8C2118" },
            { tag: "night", night: true, win: "#7FE3B4", loss: "#FFA391" },
        ]
    }

    function test_recent_form_marks(data) {
        TestHooks.set(Theme, "is_night", data.night)
        TestHooks.set(PlayerState, "recent_form", [{ won: true }, { won: false }])
        const block = make(1104)
        const strip = findChild(block, "strip")
        const marks = Array.from(strip.children).filter((child) => child.objectName === "mark")
        compare(marks.length, 2)
        compare([marks[0].x, marks[1].x], [0, 12])
        const bars = marks.map((mark) => findChild(mark, "bar"))
        compare([bars[0].y, bars[0].width, bars[0].height, bars[0].radius, bars[0].border.width], [10, 8, 24, 3, 1])
        verify(Qt.colorEqual(bars[0].color, data.win) && Qt.colorEqual(bars[0].border.color, data.win), "a filled win")
        verify(Qt.colorEqual(bars[1].color, "transparent") && Qt.colorEqual(bars[1].border.color, data.loss), "a hollow loss")
        compare(findChild(block, "recent_form").strip_width, 20)
    }

    function test_twenty_four_marks_and_none() {
        const entries = []
        for (let index = 0; index < 24; ++index)
            entries.push({ won: index % 3 === 0 })
        TestHooks.set(PlayerState, "recent_form", entries)
        const block = make(1180)
        const recent = findChild(block, "recent_form")
        compare(recent.strip_width, 284)
        TestHooks.set(PlayerState, "recent_form", [])
        compare(recent.strip_width, 0)
        compare(recent.preferred_width, Math.max(Math.ceil(findChild(recent, "heading").implicitWidth),
                                                 Math.ceil(findChild(recent, "note").implicitWidth)))
    }
}

import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals
import Zendrift.History

TestCase {
    id: test_case

    name: "ActivityChart"
    when: windowShown
    visible: true
    width: 1200
    height: 300

    Component { id: bar_component; ActivityChartBar {} }
    Component { id: chart_component; ActivityChart {} }

    function cleanup() {
        TestHooks.set(PlayerState, "activity_months", [])
        TestHooks.set(AppInfo, "language_index", 0)
        TestHooks.set(Theme, "is_night", true)
    }

    function expect_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function month(fields) {
        return Object.assign({ month: 3, matches_text: "4", win_rate_text: "50.0%", height: 1, win_fraction: 0.5,
                               has_matches: true }, fields)
    }

    function test_the_bar_height_and_colours_by_the_month_data() {
        // Night colours: win #7FE3B4, loss #FFA391, text #F1E6D0, muted #C4B8A2.
        return [
            { tag: "busiest month", entry: { height: 1, win_fraction: 0.75 }, fill: 36, fill_colour: "#7FE3B4", rate_colour: "#7FE3B4", rate: "50.0%" },
            { tag: "1 of 40 keeps 2 px", entry: { height: 0.025, win_fraction: 0.25 }, fill: 2, fill_colour: "#FFA391", rate_colour: "#FFA391", rate: "50.0%" },
            { tag: "half of the busiest", entry: { height: 0.5, win_fraction: 0.6 }, fill: 18, fill_colour: "#7FE3B4", rate_colour: "#7FE3B4", rate: "50.0%" },
            { tag: "exactly even", entry: { height: 0.5, win_fraction: 0.5 }, fill: 18, fill_colour: "#C4B8A2", rate_colour: "#F1E6D0", rate: "50.0%" },
            { tag: "just above even", entry: { height: 0.5, win_fraction: 0.5000001 }, fill: 18, fill_colour: "#7FE3B4", rate_colour: "#7FE3B4", rate: "50.0%" },
            { tag: "just below even", entry: { height: 0.5, win_fraction: 0.4999999 }, fill: 18, fill_colour: "#FFA391", rate_colour: "#FFA391", rate: "50.0%" },
            { tag: "one lost match", entry: { height: 0.1, win_fraction: 0, win_rate_text: "0.0%" }, fill: 3.6, fill_colour: "#FFA391", rate_colour: "#FFA391", rate: "0.0%" },
            { tag: "no match", entry: { height: 0, win_fraction: 0.5, has_matches: false, win_rate_text: "—", matches_text: "0" }, fill: 0, fill_colour: "#C4B8A2", rate_colour: "#C4B8A2", rate: "" },
        ]
    }

    function test_the_bar_height_and_colours_by_the_month(data) {
        const bar = createTemporaryObject(bar_component, test_case, { width: 60, entry: month(data.entry) })
        bar.height = bar.implicitHeight
        TestHooks.frame_shown(bar)
        const fill = findChild(bar, "fill")
        const area = findChild(bar, "bar_area")
        compare(area.height, 36)
        fuzzyCompare(fill.height, data.fill, 0.0001)
        fuzzyCompare(fill.y + fill.height, 36, 0.0001)
        compare(fill.visible, data.fill > 0)
        if (data.fill > 0)
            expect_colour(fill.color, data.fill_colour, "fill")
        const rate = findChild(bar, "win_rate")
        compare(rate.text, data.rate)
        expect_colour(rate.color, data.rate_colour, "win rate")
        // The baseline stays under the fill, 2 px at the bottom of the area.
        const baseline = findChild(bar, "baseline")
        compare(baseline.y, 34)
        compare(baseline.height, 2)
        expect_colour(baseline.color, "#38F4E9D3", "baseline")
    }

    function test_the_day_colours_of_the_fill_and_the_label_data() {
        return [
            { tag: "won", win_fraction: 0.7, fill: "#0E5233", label: "#0E5233" },
            { tag: "lost", win_fraction: 0.3, fill: "#8C2118", label: "#8C2118" },
            { tag: "even", win_fraction: 0.5, fill: "#463E32", label: "#16130F" },
        ]
    }

    function test_the_day_colours_of_the_fill_and_the_label(data) {
        TestHooks.set(Theme, "is_night", false)
        const bar = createTemporaryObject(bar_component, test_case, { width: 60, entry: month({ win_fraction: data.win_fraction }) })
        expect_colour(findChild(bar, "fill").color, data.fill, "fill")
        expect_colour(findChild(bar, "win_rate").color, data.label, "label")
    }

    function test_the_accessible_label_data() {
        return [
            { tag: "French", language: 0, entry: { month: 2, matches_text: "1", win_rate_text: "100,0 %" }, label: "FÉVR. : 1 matchs, 100,0 % de victoires" },
            { tag: "English", language: 1, entry: { month: 2, matches_text: "1,204", win_rate_text: "51.2%" }, label: "FEB: 1,204 matches, 51.2% won" },
            { tag: "no match, French", language: 0, entry: { month: 12, has_matches: false }, label: "DÉC. : aucun match" },
            { tag: "no match, English", language: 1, entry: { month: 7, has_matches: false }, label: "JUL: no match" },
            // A value holding "{}" is not filled again.
            { tag: "one pass", language: 1, entry: { month: 1, matches_text: "{}", win_rate_text: "x" }, label: "JAN: {} matches, x won" },
        ]
    }

    function test_the_accessible_label(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const bar = createTemporaryObject(bar_component, test_case, { width: 60, entry: month(data.entry) })
        compare(bar.Accessible.name, data.label)
        compare(findChild(bar, "month").text, data.label.split(/ ?:/)[0])
    }

    function test_the_chart_shows_one_column_per_month_after_its_title_and_rule() {
        const months = []
        for (let number = 1; number <= 12; ++number)
            months.push(month({ month: number, height: number / 12, has_matches: number % 3 !== 0 }))
        TestHooks.set(PlayerState, "activity_months", months)
        const chart = createTemporaryObject(chart_component, test_case, { width: 1116 })
        chart.height = chart.implicitHeight
        TestHooks.frame_shown(chart)
        const title = findChild(chart, "title")
        compare(title.text, "ÉVOLUTION")
        expect_colour(title.color, "#F1E6D0", "title")
        compare(findChild(chart, "subtitle").text, "12 derniers mois")
        const rule = findChild(chart, "rule")
        compare(rule.width, 2)
        compare(rule.height, chart.height)
        const columns = []
        for (let index = 0; index < chart.children.length; ++index) {
            const child = chart.children[index]
            if (child.fill_height !== undefined)
                columns.push(child)
        }
        compare(columns.length, 12)
        compare(columns.map((column) => findChild(column, "month").text),
                ["JANV.", "FÉVR.", "MARS", "AVR.", "MAI", "JUIN", "JUIL.", "AOÛT", "SEPT.", "OCT.", "NOV.", "DÉC."])
        verify(columns[0].x > rule.x + 2)
        for (let index = 1; index < 12; ++index) {
            verify(columns[index].x > columns[index - 1].x + columns[index - 1].width, "column " + index + " after the one before")
            compare(columns[index].height, chart.height)
        }
        // The width beyond the preferred ones goes in equal shares to the months.
        const share = columns[0].width - columns[0].implicitWidth
        verify(share > 0)
        for (let index = 1; index < 12; ++index)
            verify(Math.abs(columns[index].width - columns[index].implicitWidth - share) <= 1,
                   "column " + index + ": " + columns[index].width + " for " + columns[index].implicitWidth)
        fuzzyCompare(findChild(columns[10], "fill").height, 33, 0.001)
        compare(findChild(columns[2], "fill").height, 0)
        compare(chart.implicitHeight, columns[0].implicitHeight)
    }
}

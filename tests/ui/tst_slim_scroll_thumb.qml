import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "SlimScrollThumb"
    when: windowShown
    visible: true
    width: 400
    height: 600

    // A table as the profile lays it out: a 32 px header over the list,
    // the indicator as tall as both.
    Component {
        id: table_component

        Item {
            id: table

            property int rows: 0
            readonly property alias list: list_view
            readonly property alias indicator: thumb

            width: 300

            ListView {
                id: list_view

                y: 32
                width: 290
                height: table.height - 32
                model: table.rows
                boundsBehavior: Flickable.StopAtBounds
                delegate: Rectangle { width: 290; height: 44; color: "transparent" }
            }

            SlimScrollThumb {
                id: thumb

                x: 294
                height: table.height
                flickable: list_view
            }
        }
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
    }

    function make(rows, height) {
        const table = createTemporaryObject(table_component, test_case, { rows: rows, height: height })
        TestHooks.frame_shown(table)
        return table
    }

    function thumb_of(table) {
        return findChild(table.indicator, "thumb")
    }

    function test_sizes_data() {
        return [
            // 20 rows of 44 in a 300 px list: 580 to scroll, the thumb at 332 × 300 / 880.
            { tag: "20 rows", rows: 20, height: 332, max: 580, thumb: 332 * 300 / 880 },
            // The thumb never shrinks under 36 px however long the list.
            { tag: "200 rows", rows: 200, height: 132, max: 8700, thumb: 36 },
            { tag: "one row too many", rows: 6, height: 252, max: 44, thumb: 252 * 220 / 264 },
        ]
    }

    function test_sizes(data) {
        const table = make(data.rows, data.height)
        const indicator = table.indicator
        compare(indicator.width, 6)
        compare(indicator.max_scroll, data.max)
        fuzzyCompare(indicator.thumb_height, data.thumb, 0.001)
        fuzzyCompare(indicator.thumb_travel, data.height - data.thumb, 0.001)
        const thumb = thumb_of(table)
        verify(thumb !== null)
        compare([thumb.x, thumb.y, thumb.width], [0, 0, 6])
        fuzzyCompare(thumb.height, data.thumb, 0.001)
        compare(thumb.radius, 3)

        // At the bottom its lower end touches the table's bottom edge.
        table.list.contentY = data.max
        fuzzyCompare(thumb.y + thumb.height, data.height, 0.001)
        table.list.contentY = data.max / 2
        fuzzyCompare(thumb.y, indicator.thumb_travel / 2, 0.001)
    }

    function test_hidden_while_the_rows_fit_data() {
        return [
            { tag: "no row", rows: 0, height: 200 },
            { tag: "three rows", rows: 3, height: 300 },
            { tag: "exactly as tall as the list", rows: 5, height: 252 },
        ]
    }

    function test_hidden_while_the_rows_fit(data) {
        const table = make(data.rows, data.height)
        compare(table.indicator.max_scroll, 0)
        compare(thumb_of(table), null)
        // Keeps its column all the same.
        compare(table.indicator.width, 6)
    }

    function test_drag_moves_the_list_in_proportion_and_stops_at_its_ends() {
        const table = make(20, 332)
        const indicator = table.indicator
        const thumb = thumb_of(table)
        const travel = indicator.thumb_travel
        mousePress(thumb, 3, 10)
        mouseMove(thumb, 3, 30)
        fuzzyCompare(table.list.contentY, 580 * 20 / travel, 0.01)
        // The thumb followed the pointer, which is again 10 px into it.
        fuzzyCompare(thumb.y, 20, 0.01)
        mouseMove(thumb, 3, 10 + 1000)
        compare(table.list.contentY, 580)
        fuzzyCompare(thumb.y + thumb.height, 332, 0.01)
        mouseRelease(thumb, 3, 10)

        // Pressing again continues from where the list is.
        mousePress(thumb, 3, 10)
        mouseMove(thumb, 3, 0)
        fuzzyCompare(table.list.contentY, 580 - 580 * 10 / travel, 0.01)
        mouseMove(thumb, 3, -2000)
        compare(table.list.contentY, 0)
        mouseRelease(thumb, 3, 0)
    }

    function test_a_click_on_the_empty_track_does_nothing() {
        const table = make(20, 332)
        mouseClick(table.indicator, 3, 300)
        compare(table.list.contentY, 0)
    }

    function test_hover_brightens_the_thumb_in_both_appearances_data() {
        return [
            { tag: "day", night: false, rest: "#9916130F", bright: "#16130F" },
            { tag: "night", night: true, rest: "#99F4E9D3", bright: "#F1E6D0" },
        ]
    }

    function test_hover_brightens_the_thumb_in_both_appearances(data) {
        TestHooks.set(Theme, "is_night", data.night)
        const table = make(20, 332)
        const thumb = thumb_of(table)
        tryVerify(() => Qt.colorEqual(thumb.color, data.rest))
        mouseMove(thumb, 3, 10)
        tryVerify(() => Qt.colorEqual(thumb.color, data.bright))
        mouseMove(table, 100, 300)
        tryVerify(() => Qt.colorEqual(thumb.color, data.rest))
    }
}

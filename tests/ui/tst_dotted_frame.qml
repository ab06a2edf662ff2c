import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "DottedFrame"
    when: windowShown
    visible: true
    width: 300
    height: 300

    Component { id: frame_component; DottedFrame {} }
    Component { id: vertical_component; VerticalDottedRule {} }

    // What shows through between the dots.
    Rectangle {
        id: backdrop

        width: 200
        height: 200
        color: "#000000"
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
    }

    function shown(component, properties) {
        const item = createTemporaryObject(component, backdrop, properties)
        TestHooks.frame_shown(item)
        return item
    }

    function lit(image, x, y) {
        return image.pixel(x, y).r > 0.5
    }

    function geometry(item) {
        return [item.x, item.y, item.width, item.height]
    }

    function test_lines_frame_the_outer_edge_data() {
        return [
            { tag: "6 by 6", width: 6, height: 6 },
            { tag: "60 by 30", width: 60, height: 30 },
            { tag: "100 by 64", width: 100, height: 64 },
        ]
    }

    function test_lines_frame_the_outer_edge(data) {
        const frame = shown(frame_component, { width: data.width, height: data.height, colour: "#FFFFFF" })
        const W = data.width
        const H = data.height
        compare(geometry(findChild(frame, "top_line")), [0, 0, W, 2])
        compare(geometry(findChild(frame, "bottom_line")), [0, H - 2, W, 2])
        compare(geometry(findChild(frame, "left_line")), [0, 0, 2, H])
        compare(geometry(findChild(frame, "right_line")), [W - 2, 0, 2, H])
        const image = grabImage(frame)
        // Dots on all four sides, nothing inside.
        verify(lit(image, 3, 0) && lit(image, 3, H - 1), "top and bottom dots")
        verify(lit(image, 0, 3) && lit(image, W - 1, 3), "left and right dots")
        verify(!lit(image, 2, 3) && !lit(image, W - 3, 3), "nothing inside the lines")
    }

    function test_a_6_px_frame_keeps_its_side_lines_2_px_apart() {
        const frame = shown(frame_component, { width: 6, height: 18, colour: "#FFFFFF" })
        const image = grabImage(frame)
        // Row 8 crosses the side lines' second dot only.
        compare([0, 1, 2, 3, 4, 5].map((x) => lit(image, x, 8)), [true, true, false, false, true, true])
        // The top line spans the whole width with its one dot in the middle.
        compare([0, 1, 2, 3, 4, 5].map((x) => lit(image, x, 0) && !lit(image, x, 8)), [false, false, true, true, false, false])
    }

    function test_lines_follow_a_new_size_at_once() {
        const frame = shown(frame_component, { width: 60, height: 30 })
        frame.width = 90
        frame.height = 48
        compare(findChild(frame, "bottom_line").y, 46)
        compare(findChild(frame, "right_line").x, 88)
        compare(findChild(frame, "top_line").width, 90)
        compare(findChild(frame, "left_line").height, 48)
    }

    function test_colour_goes_to_every_line_data() {
        return [
            { tag: "default", properties: {}, day: "#9916130F", night: "#99F4E9D3" },
            { tag: "border_bright", properties: { colour: "#4DF4E9D3" }, day: "#4DF4E9D3", night: "#4DF4E9D3" },
        ]
    }

    function test_colour_goes_to_every_line(data) {
        const frame = shown(frame_component, Object.assign({ width: 30, height: 30 }, data.properties))
        const lines = ["top_line", "bottom_line", "left_line", "right_line"].map((name) => findChild(frame, name))
        for (const line of lines)
            verify(Qt.colorEqual(line.colour, data.day), line.objectName + " by day: " + line.colour)
        TestHooks.set(Theme, "is_night", true)
        for (const line of lines)
            verify(Qt.colorEqual(line.colour, data.night), line.objectName + " by night: " + line.colour)
    }

    // [start, end) spans of lit pixels down the first column.
    function dots_down(image, height) {
        const spans = []
        let start = -1
        for (let y = 0; y <= height; ++y) {
            const on = y < height && lit(image, 0, y)
            if (on && start < 0)
                start = y
            if (!on && start >= 0) {
                spans.push([start, y])
                start = -1
            }
        }
        return spans
    }

    function test_vertical_rule_shows_whole_dots_at_any_height_data() {
        return [
            { tag: "30 px", height: 30, count: 5 },
            { tag: "64 px", height: 64, count: 11 },
            { tag: "7 px", height: 7, count: 1 },
        ]
    }

    function test_vertical_rule_shows_whole_dots_at_any_height(data) {
        const rule = shown(vertical_component, { height: data.height, colour: "#FFFFFF" })
        compare(rule.width, 2)
        const image = grabImage(rule)
        const tile = data.height / data.count
        const dots = dots_down(image, data.height)
        compare(dots.length, data.count)
        for (let k = 0; k < dots.length; ++k) {
            verify(Math.abs(dots[k][0] - (k * tile + tile / 3)) <= 1, "dot " + k + " starts at " + dots[k][0])
            verify(Math.abs(dots[k][1] - (k * tile + 2 * tile / 3)) <= 1, "dot " + k + " ends at " + dots[k][1])
        }
        for (let y = 0; y < data.height; ++y)
            compare(lit(image, 1, y), lit(image, 0, y), "second column at " + y)
        if (data.height % 6 === 0)
            compare(dots[0], [2, 4])
    }
}

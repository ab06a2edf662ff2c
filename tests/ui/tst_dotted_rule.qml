import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "DottedRule"
    when: windowShown
    visible: true
    width: 300
    height: 100

    Component { id: rule_component; DottedRule {} }

    // What shows through between the dots.
    Rectangle {
        id: backdrop

        width: 200
        height: 20
        color: "#000000"
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
    }

    function shown(properties) {
        const rule = createTemporaryObject(rule_component, backdrop, properties)
        TestHooks.frame_shown(rule)
        return rule
    }

    // The [start, end) spans of lit pixels along the first row of an image.
    function dots_of(image, width) {
        const spans = []
        let start = -1
        for (let x = 0; x <= width; ++x) {
            const lit = x < width && image.pixel(x, 0).r > 0.5
            if (lit && start < 0)
                start = x
            if (!lit && start >= 0) {
                spans.push([start, x])
                start = -1
            }
        }
        return spans
    }

    function test_dots_sit_in_the_middle_of_each_6_px_tile_data() {
        return [
            { tag: "6 px", width: 6, dots: [[2, 4]] },
            { tag: "18 px", width: 18, dots: [[2, 4], [8, 10], [14, 16]] },
            { tag: "60 px", width: 60, dots: [[2, 4], [8, 10], [14, 16], [20, 22], [26, 28],
                                             [32, 34], [38, 40], [44, 46], [50, 52], [56, 58]] },
        ]
    }

    function test_dots_sit_in_the_middle_of_each_6_px_tile(data) {
        const rule = shown({ width: data.width, colour: "#FFFFFF" })
        compare(rule.height, 2)
        const image = grabImage(rule)
        compare(dots_of(image, data.width), data.dots)
        // Both rows of the strip are the same.
        for (let x = 0; x < data.width; ++x)
            compare(image.pixel(x, 1).r > 0.5, image.pixel(x, 0).r > 0.5, "second row at " + x)
    }

    // A length that is not a multiple of 6 stretches or shrinks the tiles:
    // whole dots only, a gap at both ends.
    function test_other_lengths_still_show_whole_dots_between_gaps_data() {
        return [
            { tag: "64 px, 11 tiles", width: 64, count: 11 },
            { tag: "100 px, 17 tiles", width: 100, count: 17 },
            { tag: "4 px, one tile", width: 4, count: 1 },
        ]
    }

    function test_other_lengths_still_show_whole_dots_between_gaps(data) {
        const rule = shown({ width: data.width, colour: "#FFFFFF" })
        const image = grabImage(rule)
        const tile = data.width / data.count
        const dots = dots_of(image, data.width)
        compare(dots.length, data.count)
        for (let k = 0; k < dots.length; ++k) {
            // Each dot is the middle third of its tile, give or take the
            // pixel that antialiasing rounds either way.
            verify(Math.abs(dots[k][0] - (k * tile + tile / 3)) <= 1, "dot " + k + " starts at " + dots[k][0])
            verify(Math.abs(dots[k][1] - (k * tile + 2 * tile / 3)) <= 1, "dot " + k + " ends at " + dots[k][1])
        }
        verify(image.pixel(0, 0).r < 0.5, "gap at the start")
        verify(image.pixel(data.width - 1, 0).r < 0.5, "gap at the end")
    }

    function test_a_rule_of_no_width_draws_nothing() {
        const rule = shown({ width: 0, colour: "#FFFFFF" })
        const image = grabImage(backdrop)
        for (let x = 0; x < 12; ++x)
            verify(Qt.colorEqual(image.pixel(x, 0), "#000000"), "nothing at " + x)
        rule.width = 12
        TestHooks.frame_shown(rule)
        compare(dots_of(grabImage(rule), 12), [[2, 4], [8, 10]])
    }

    function test_default_colour_follows_the_appearance_and_a_set_colour_stays() {
        const own = shown({ width: 30 })
        const set = shown({ width: 30, y: 10, colour: "#4DF4E9D3" })
        verify(Qt.colorEqual(own.colour, "#9916130F"), "day: " + own.colour)
        TestHooks.set(Theme, "is_night", true)
        verify(Qt.colorEqual(own.colour, "#99F4E9D3"), "night: " + own.colour)
        verify(Qt.colorEqual(set.colour, "#4DF4E9D3"), "set colour by night: " + set.colour)
        // The dots are drawn in the night colour over black: 60 % of F4E9D3.
        TestHooks.frame_shown(own)
        const dot = grabImage(own).pixel(3, 0)
        fuzzyCompare(dot.r, 0.6 * 0xF4 / 255, 0.02)
        fuzzyCompare(dot.g, 0.6 * 0xE9 / 255, 0.02)
        fuzzyCompare(dot.b, 0.6 * 0xD3 / 255, 0.02)
        const set_dot = grabImage(set).pixel(3, 0)
        fuzzyCompare(set_dot.r, 0.3 * 0xF4 / 255, 0.02)
    }
}

import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "StrokeIcon"
    when: windowShown
    visible: true
    width: 200
    height: 200

    Component { id: icon; StrokeIcon {} }

    // What shows through where the drawing is transparent.
    Rectangle {
        id: backdrop

        width: 100
        height: 100
        color: "#000000"
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
    }

    function shown(properties) {
        const item = createTemporaryObject(icon, backdrop, properties)
        TestHooks.frame_shown(item)
        return item
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function test_size_sets_both_sides_data() {
        return [
            { tag: "default", properties: {}, side: 20 },
            { tag: "16", properties: { size: 16 }, side: 16 },
            { tag: "48", properties: { size: 48 }, side: 48 },
        ]
    }

    function test_size_sets_both_sides(data) {
        const item = createTemporaryObject(icon, test_case, data.properties)
        compare(item.width, data.side)
        compare(item.height, data.side)
    }

    function test_every_visible_pixel_takes_the_tint_data() {
        return [
            { tag: "size 20", size: 20, color: "#FFA391" },
            { tag: "size 48", size: 48, color: "#2BAEF2" },
        ]
    }

    function test_every_visible_pixel_takes_the_tint(data) {
        const item = shown({ size: data.size, color: data.color, source: Qt.resolvedUrl("data/square.svg") })
        const image = grabImage(item)
        compare(image.width, data.size)
        for (const [x, y] of [[1, 1], [data.size / 2, data.size / 2], [data.size - 2, data.size - 2]])
            same_colour(image.pixel(x, y), data.color, "pixel " + x + "," + y)
    }

    function test_the_drawing_keeps_its_own_transparency() {
        const item = shown({ size: 24, color: "#FFA391", source: Qt.resolvedUrl("data/left_half.svg") })
        const image = grabImage(item)
        // Half-opaque #FFA391 over black.
        const inside = image.pixel(4, 12)
        fuzzyCompare(inside.r, 0.5 * 0xFF / 255, 0.02)
        fuzzyCompare(inside.g, 0.5 * 0xA3 / 255, 0.02)
        fuzzyCompare(inside.b, 0.5 * 0x91 / 255, 0.02)
        same_colour(image.pixel(20, 12), "#000000", "outside the drawing")
    }

    function test_a_new_colour_repaints_at_once() {
        const item = shown({ size: 20, color: "#FFA391", source: Qt.resolvedUrl("data/square.svg") })
        item.color = "#5DB7DE"
        TestHooks.frame_shown(item)
        same_colour(grabImage(item).pixel(10, 10), "#5DB7DE", "after the change")
    }

    function test_a_wide_drawing_is_contained_and_centred() {
        const item = shown({ size: 20, color: "#FFFFFF", source: Qt.resolvedUrl("data/wide.svg") })
        const image = grabImage(item)
        // 48 × 24 fits the 20 px square as 20 × 10, from y 5 to y 15.
        same_colour(image.pixel(10, 2), "#000000", "above")
        same_colour(image.pixel(10, 18), "#000000", "below")
        same_colour(image.pixel(1, 10), "#FFFFFF", "left end")
        same_colour(image.pixel(18, 10), "#FFFFFF", "right end")
        compare(item.natural_size, Qt.size(48, 24))
    }

    function test_default_tint_follows_the_appearance() {
        const item = shown({ source: Qt.resolvedUrl("data/square.svg") })
        same_colour(grabImage(item).pixel(10, 10), "#463E32", "day")
        TestHooks.set(Theme, "is_night", true)
        TestHooks.frame_shown(item)
        same_colour(grabImage(item).pixel(10, 10), "#C4B8A2", "night")
    }
}

import QtQuick
import QtTest
import Zendrift.Common

TestCase {
    id: test_case

    name: "ItemStrip"
    when: windowShown
    visible: true
    width: 400
    height: 100

    // A colour the strip never paints, so the gaps show it.
    Rectangle {
        width: 400
        height: 100
        color: "#FF00FF"
    }

    Component {
        id: strip_component

        ItemStrip {
            ground_colour: "#204060"
            outline_colour: "#FFFFFF"
        }
    }

    Component {
        id: icons_component

        ListModel {}
    }

    function icons(count) {
        const model = createTemporaryObject(icons_component, test_case)
        for (let i = 0; i < count; ++i)
            model.append({ icon: "" })
        return model
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function test_the_strip_is_as_wide_as_its_tiles_data() {
        return [
            { tag: "no tile", count: 0, width: 0, height: 0 },
            { tag: "one tile", count: 1, width: 30, height: 30 },
            { tag: "three tiles", count: 3, width: 98, height: 30 },
            { tag: "smaller and closer", count: 3, size: 20, spacing: 2, width: 64, height: 20 },
        ]
    }

    function test_the_strip_is_as_wide_as_its_tiles(data) {
        const properties = { items: icons(data.count) }
        if (data.size !== undefined)
            properties.tile_size = data.size
        if (data.spacing !== undefined)
            properties.spacing = data.spacing
        const strip = createTemporaryObject(strip_component, test_case, properties)
        compare(strip.count, data.count)
        compare(strip.implicitWidth, data.width)
        compare(strip.implicitHeight, data.height)
    }

    function test_tiles_without_a_picture_keep_their_ground_and_outline() {
        const strip = createTemporaryObject(strip_component, test_case, { items: icons(2), x: 10, y: 10 })
        strip.width = strip.implicitWidth
        strip.height = strip.implicitHeight
        compare(strip.with_picture, 0)
        compare(strip.shown, 0)
        TestHooks.frame_shown(strip)
        const image = grabImage(test_case)
        same_colour(image.pixel(10 + 15, 10 + 15), "#204060", "inside the first tile")
        same_colour(image.pixel(10 + 15, 10), "#FFFFFF", "its outline")
        same_colour(image.pixel(10 + 32, 10 + 15), "#FF00FF", "the gap between tiles")
        same_colour(image.pixel(10 + 34 + 15, 10 + 15), "#204060", "inside the second tile")
        same_colour(image.pixel(10 + 70, 10 + 15), "#FF00FF", "after the last tile")
    }

    function test_the_tiles_follow_their_model() {
        const model = icons(2)
        const strip = createTemporaryObject(strip_component, test_case, { items: model })
        model.append({ icon: "image://pictures/1" })
        compare(strip.count, 3)
        // An address that no picture stands behind is counted but shows nothing.
        compare(strip.with_picture, 1)
        compare(strip.shown, 0)
        compare(strip.implicitWidth, 98)
        model.remove(0, 2)
        compare(strip.count, 1)
        model.clear()
        compare(strip.count, 0)
        compare(strip.implicitWidth, 0)
        strip.items = icons(4)
        compare(strip.count, 4)
        strip.items = null
        compare(strip.count, 0)
    }
}

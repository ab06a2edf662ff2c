import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "StatTile"
    when: windowShown
    visible: true
    width: 600
    height: 300

    Component { id: tile_component; StatTile {} }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
    }

    function make(properties) {
        const tile = createTemporaryObject(tile_component, test_case, properties)
        TestHooks.frame_shown(tile)
        return tile
    }

    function test_the_box_in_the_tile_data() {
        return [
            { tag: "its own size", caption: "KDA", value: "3,25", width: -1, height: -1 },
            { tag: "an empty value", caption: "KDA", value: "", width: -1, height: -1 },
            { tag: "taller", caption: "MATCHS", value: "42", width: -1, height: 44 },
            { tag: "shorter", caption: "MATCHS", value: "42", width: -1, height: 20 },
            { tag: "wider", caption: "MATCHS", value: "42", width: 400, height: -1 },
        ]
    }

    function test_the_box_in_the_tile(data) {
        const tile = make({ caption: data.caption, value: data.value })
        if (data.width >= 0)
            tile.width = data.width
        if (data.height >= 0)
            tile.height = data.height
        const caption = findChild(tile, "caption")
        const box = findChild(tile, "value_box")
        const slot = findChild(tile, "value_slot")
        compare(tile.implicitHeight, 28)
        compare(box.height, 28)
        compare(box.y, Math.max(tile.height - 28, 0) / 2)
        compare(caption.height, tile.height)
        // 8 px after the caption, the box hugging its text; extra width stays at the right.
        compare(slot.x, caption.width + 8)
        compare(caption.width, Math.ceil(caption.implicitWidth))
        compare(box.width, Math.ceil(box.implicitWidth))
        if (data.value === "")
            compare(box.width, 24)
        compare(tile.preferred_width, caption.width + 8 + box.width)
        compare(box.text, data.value)
    }

    function test_a_narrow_tile_keeps_the_box_minimum() {
        const tile = make({ caption: "VICTOIRES", value: "a value far too long for the tile" })
        tile.width = 60
        const box = findChild(tile, "value_box")
        verify(box.width >= tile.box_minimum_width)
        verify(tile.box_minimum_width > 24)
        verify(findChild(tile, "caption").truncated)
        verify(findChild(box, "label").truncated)
    }

    function test_day_and_night_recolour_only_the_caption() {
        const tile = make({ caption: "KDA", value: "3,25" })
        const caption = findChild(tile, "caption")
        const label = findChild(findChild(tile, "value_box"), "label")
        verify(Qt.colorEqual(caption.color, "#463E32"))
        verify(Qt.colorEqual(label.color, "#F4E9D3"))
        TestHooks.set(Theme, "is_night", true)
        verify(Qt.colorEqual(caption.color, "#C4B8A2"))
        verify(Qt.colorEqual(label.color, "#F4E9D3"))
    }
}

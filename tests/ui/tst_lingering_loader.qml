import QtQuick
import QtTest
import Zendrift.Common

TestCase {
    id: test_case

    name: "LingeringLoader"
    when: windowShown
    visible: true
    width: 200
    height: 200

    Component {
        id: slot_component

        LingeringLoader {
            width: 100
            height: 100
            sourceComponent: Rectangle { color: "red" }
        }
    }

    // Guarded by the engine: null once the item it holds is destroyed.
    property var earlier_item: null

    function cleanup() {
        earlier_item = null
    }

    function test_an_item_let_go_stays_transparent_until_a_frame_is_drawn() {
        const slot = createTemporaryObject(slot_component, test_case)
        verify(slot.item)
        compare(slot.opacity, 1)
        earlier_item = slot.item
        slot.wanted = false
        verify(slot.lingering)
        compare(slot.item, earlier_item)
        compare(slot.opacity, 0)
        verify(slot.z < 0, "below the item shown in its place")
        tryVerify(() => earlier_item === null, 1000, "the item is destroyed once a frame is drawn")
        verify(!slot.lingering)
        compare(slot.item, null)
        compare(slot.opacity, 1)
    }

    function test_an_item_wanted_again_while_it_lingers_is_made_anew() {
        const slot = createTemporaryObject(slot_component, test_case)
        earlier_item = slot.item
        slot.wanted = false
        slot.wanted = true
        verify(!slot.lingering)
        verify(slot.item)
        verify(slot.item !== earlier_item)
        compare(slot.opacity, 1)
        tryVerify(() => earlier_item === null, 1000, "the item let go is destroyed")
        verify(slot.item)
    }

    function test_outside_a_window_an_item_goes_at_once() {
        const slot = createTemporaryObject(slot_component, null)
        verify(slot.item)
        slot.wanted = false
        verify(!slot.lingering)
        compare(slot.item, null)
    }

    function test_nothing_is_made_while_not_wanted() {
        const slot = createTemporaryObject(slot_component, test_case, { wanted: false })
        compare(slot.item, null)
        verify(!slot.lingering)
        slot.wanted = true
        verify(slot.item)
    }
}

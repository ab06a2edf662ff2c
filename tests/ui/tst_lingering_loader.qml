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

    // Two pages in one place, as the window holds them: the first with a
    // button and a field that has the keyboard, the second plain, so that
    // whatever it does not take falls through to what lies beneath it.
    Component {
        id: pages_component

        FocusScope {
            id: pages

            property bool first_wanted: true
            property int first_clicks: 0
            property int background_clicks: 0
            readonly property alias first: first_slot
            readonly property alias second: second_slot

            width: 200
            height: 200
            focus: true

            MouseArea {
                anchors.fill: parent
                onClicked: ++pages.background_clicks
            }

            // The page area, above what takes the clicks no page takes.
            Item {
                anchors.fill: parent

                LingeringLoader {
                    id: first_slot

                    anchors.fill: parent
                    wanted: pages.first_wanted
                    sourceComponent: Item {
                        MouseArea {
                            objectName: "button"
                            width: 100
                            height: 100
                            onClicked: ++pages.first_clicks
                        }

                        TextInput {
                            objectName: "field"
                            y: 120
                            width: 100
                            height: 30
                        }
                    }
                }

                LingeringLoader {
                    id: second_slot

                    anchors.fill: parent
                    wanted: !pages.first_wanted
                    sourceComponent: Item {}
                }
            }
        }
    }

    // Guarded by the engine: null once the item it holds is destroyed.
    property var earlier_item: null

    function cleanup() {
        earlier_item = null
    }

    function test_an_item_let_go_stays_hidden_until_a_later_frame_is_shown() {
        const slot = createTemporaryObject(slot_component, test_case)
        verify(slot.item)
        verify(slot.item.visible)
        earlier_item = slot.item
        slot.wanted = false
        verify(slot.lingering)
        compare(slot.item, earlier_item)
        verify(!earlier_item.visible, "hidden: no pointer and no assistive technology reaches it")
        TestHooks.frame_shown(slot)
        tryVerify(() => earlier_item === null, 5000, "the item is destroyed once a frame is drawn")
        verify(!slot.lingering)
        compare(slot.item, null)
        verify(slot.visible)
    }

    // Delivered before the window draws again, while the page left still
    // exists: the click and the key reach only what is shown.
    function test_input_before_the_next_frame_reaches_only_the_page_shown() {
        const pages = createTemporaryObject(pages_component, test_case)
        const field = findChild(pages.first.item, "field")
        field.forceActiveFocus()
        verify(field.activeFocus)
        earlier_item = pages.first.item
        pages.first_wanted = false
        verify(pages.first.lingering)
        const window = pages.Window.window
        TestHooks.click_now(window, pages.mapToItem(null, 50, 50))
        TestHooks.key_now(window, Qt.Key_A, "a")
        verify(earlier_item !== null, "the page left still exists")
        compare(pages.first_clicks, 0)
        compare(pages.background_clicks, 1)
        compare(field.text, "")
        verify(!field.activeFocus)
        compare(pages.Window.activeFocusItem, pages)
        TestHooks.frame_shown(pages)
        tryVerify(() => earlier_item === null, 5000, "the page left is destroyed")
    }

    function test_an_item_wanted_again_while_it_lingers_is_made_anew() {
        const slot = createTemporaryObject(slot_component, test_case)
        earlier_item = slot.item
        slot.wanted = false
        slot.wanted = true
        verify(!slot.lingering)
        verify(slot.item)
        verify(slot.item !== earlier_item)
        verify(slot.item.visible)
        TestHooks.frame_shown(slot)
        tryVerify(() => earlier_item === null, 5000, "the item let go is destroyed")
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

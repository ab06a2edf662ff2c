import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "ChoiceSelector"
    when: windowShown
    visible: true
    width: 600
    height: 200

    // Stands in for a global: the selector writes its property by name.
    QtObject {
        id: store

        property int value: 0
        // What the property held when `chosen` arrived.
        property var seen_at_chosen: []
    }

    Component {
        id: bound_component

        ChoiceSelector {
            options: ["Tous", "Victoires", "Défaites"]
            target: store
            target_property: "value"
            onChosen: (index) => store.seen_at_chosen.push([index, store.value])
        }
    }

    Component {
        id: free_component

        ChoiceSelector {
            options: ["Jour", "Nuit"]
        }
    }

    SignalSpy { id: chosen_spy; signalName: "chosen" }

    TextMetrics { id: metrics; font.family: "Hanken Grotesk"; font.pixelSize: 12; font.weight: 600 }

    function init() {
        store.value = 0
        store.seen_at_chosen = []
        chosen_spy.clear()
    }

    function make(component) {
        const selector = createTemporaryObject(component, test_case, { x: 10, y: 10, height: 36 })
        selector.width = Qt.binding(() => selector.implicitWidth)
        chosen_spy.target = selector
        TestHooks.frame_shown(selector)
        return selector
    }

    function segment(selector, index) {
        return findChild(selector, "segment_" + index)
    }

    function current_segments(selector) {
        const current = []
        for (let index = 0; index < selector.options.length; ++index) {
            if (segment(selector, index).is_current)
                current.push(index)
        }
        return current
    }

    function expect_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function test_a_click_writes_the_store_before_it_announces_the_choice() {
        const selector = make(bound_component)
        mouseClick(segment(selector, 2))
        compare(store.value, 2)
        compare(store.seen_at_chosen, [[2, 2]])
        compare(current_segments(selector), [2])
        // The binding to the store survives the click: a later outside write still moves the highlight.
        store.value = 1
        compare(selector.current_index, 1)
        compare(current_segments(selector), [1])
        compare(chosen_spy.count, 1)
    }

    function test_the_current_option_clicked_again_does_nothing() {
        const selector = make(bound_component)
        mouseClick(segment(selector, 0))
        compare(chosen_spy.count, 0)
        compare(store.value, 0)
        store.value = 1
        mouseClick(segment(selector, 1))
        compare(chosen_spy.count, 0)
    }

    function test_an_index_outside_the_options_highlights_none_and_any_click_selects_data() {
        return [
            { tag: "negative", value: -1 },
            { tag: "past the end", value: 3 },
        ]
    }

    function test_an_index_outside_the_options_highlights_none_and_any_click_selects(data) {
        const selector = make(bound_component)
        store.value = data.value
        compare(current_segments(selector), [])
        for (let index = 0; index < 3; ++index)
            tryVerify(() => Qt.colorEqual(findChild(segment(selector, index), "fill").color, "transparent"), 5000,
                      "segment " + index + " unfilled")
        mouseClick(segment(selector, 0))
        compare(store.value, 0)
        compare(chosen_spy.count, 1)
        compare(chosen_spy.signalArguments[0][0], 0)
    }

    function test_without_a_store_it_moves_its_own_index() {
        const selector = make(free_component)
        mouseClick(segment(selector, 1))
        compare(selector.current_index, 1)
        compare(chosen_spy.count, 1)
        compare(chosen_spy.signalArguments[0][0], 1)
    }

    function test_the_accessibility_action_is_a_click() {
        const selector = make(bound_component)
        const second = segment(selector, 1)
        compare(second.Accessible.role, Accessible.Button)
        compare(second.Accessible.checked, false)
        second.Accessible.pressAction()
        compare(store.value, 1)
        compare(second.Accessible.checked, true)
        compare(chosen_spy.count, 1)
    }

    function test_each_segment_is_its_label_and_24_px_inside_a_2_px_frame() {
        const selector = make(bound_component)
        let expected = 2
        for (let index = 0; index < 3; ++index) {
            metrics.text = selector.options[index]
            const width = Math.ceil(metrics.advanceWidth) + 24
            compare(segment(selector, index).width, width, "segment " + index)
            compare(segment(selector, index).x, expected - 1, "segment " + index)
            compare(segment(selector, index).y, 1)
            compare(segment(selector, index).height, 34)
            expected += width
        }
        compare(selector.implicitWidth, expected)
    }

    function test_colours_follow_selection_and_hover_and_the_appearance_data() {
        return [
            { tag: "night", night: true, muted: "#C4B8A2", hovered_text: "#F1E6D0", hover_fill: "#12F4E9D3", frame: "#99F4E9D3" },
            { tag: "day", night: false, muted: "#463E32", hovered_text: "#16130F", hover_fill: "#80F4E9D3", frame: "#9916130F" },
        ]
    }

    function test_colours_follow_selection_and_hover_and_the_appearance(data) {
        TestHooks.set(Theme, "is_night", data.night)
        const selector = make(bound_component)
        expect_colour(findChild(selector, "frame").border.color, data.frame, "frame")
        const current = segment(selector, 0)
        const other = segment(selector, 1)
        expect_colour(findChild(current, "label").color, "#F4E9D3", "current label")
        tryVerify(() => Qt.colorEqual(findChild(current, "fill").color, "#16130F"), 5000, "current fill")
        expect_colour(findChild(other, "label").color, data.muted, "idle label")
        mouseMove(other)
        expect_colour(findChild(other, "label").color, data.hovered_text, "hovered label")
        tryVerify(() => Qt.colorEqual(findChild(other, "fill").color, data.hover_fill), 5000, "hovered fill")
        // The current segment under the pointer keeps its look.
        mouseMove(current)
        expect_colour(findChild(current, "label").color, "#F4E9D3", "current label under the pointer")
        expect_colour(findChild(current, "fill").color, "#16130F", "current fill under the pointer")
        TestHooks.set(Theme, "is_night", true)
    }
}

import QtQuick
import QtTest
import Zendrift.Globals
import Zendrift.History

TestCase {
    id: test_case

    name: "HistoryFilterBar"
    when: windowShown
    visible: true
    width: 1000
    height: 200

    Component { id: bar_component; HistoryFilterBar {} }

    // The three filters as the handler found them, one entry per announcement.
    property var announced: []

    Connections {
        target: PlayerState
        function onHistory_filters_changed() {
            test_case.announced.push([PlayerState.history_result_filter, PlayerState.history_queue_filter,
                                      PlayerState.history_hero_filter])
        }
    }

    function init() {
        announced = []
    }

    function cleanup() {
        TestHooks.set(PlayerState, "history_result_filter", 0)
        TestHooks.set(PlayerState, "history_queue_filter", 0)
        TestHooks.set(PlayerState, "history_hero_filter", "")
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make() {
        const bar = createTemporaryObject(bar_component, test_case, { width: 936, height: 36 })
        TestHooks.frame_shown(bar)
        return bar
    }

    function labels(selector) {
        const found = []
        for (let index = 0; index < selector.options.length; ++index)
            found.push(findChild(findChild(selector, "segment_" + index), "label").text)
        return found
    }

    function test_each_control_writes_its_filter_then_announces_it_data() {
        return [
            { tag: "result", selector: "result_selector", segment: 2, expected: [2, 0, ""] },
            { tag: "queue", selector: "queue_selector", segment: 3, expected: [0, 3, ""] },
        ]
    }

    function test_each_control_writes_its_filter_then_announces_it(data) {
        const bar = make()
        mouseClick(findChild(findChild(bar, data.selector), "segment_" + data.segment))
        compare(announced, [data.expected])
        // The selected option again: nothing new.
        mouseClick(findChild(findChild(bar, data.selector), "segment_" + data.segment))
        compare(announced.length, 1)
    }

    function test_every_keystroke_in_the_hero_field_is_written_then_announced() {
        const bar = make()
        const input = findChild(findChild(bar, "hero_field"), "input")
        input.forceActiveFocus()
        keyClick("v")
        keyClick("e")
        compare(announced, [[0, 0, "v"], [0, 0, "ve"]])
        keyClick(Qt.Key_Backspace)
        compare(announced[2], [0, 0, "v"])
        compare(PlayerState.history_hero_filter, "v")
    }

    function test_the_applications_reset_shows_in_every_control_and_announces_nothing() {
        const bar = make()
        mouseClick(findChild(findChild(bar, "result_selector"), "segment_1"))
        mouseClick(findChild(findChild(bar, "queue_selector"), "segment_2"))
        const input = findChild(findChild(bar, "hero_field"), "input")
        input.forceActiveFocus()
        keyClick("a")
        compare(announced.length, 3)

        TestHooks.set(PlayerState, "history_result_filter", 0)
        TestHooks.set(PlayerState, "history_queue_filter", 0)
        TestHooks.set(PlayerState, "history_hero_filter", "")
        compare(announced.length, 3)
        verify(findChild(findChild(bar, "result_selector"), "segment_0").is_current)
        verify(findChild(findChild(bar, "queue_selector"), "segment_0").is_current)
        compare(input.text, "")
        // And the controls keep following the filters afterwards.
        TestHooks.set(PlayerState, "history_hero_filter", "Vesper")
        compare(input.text, "Vesper")
        TestHooks.set(PlayerState, "history_queue_filter", 3)
        verify(findChild(findChild(bar, "queue_selector"), "segment_3").is_current)
        compare(announced.length, 3)
    }

    function test_options_and_layout_by_language_data() {
        return [
            { tag: "French", language: 0, results: ["Tous", "Victoires", "Défaites"],
              queues: ["Toutes les files", "Classé", "Standard", "Street Brawl"], placeholder: "Filtrer par héros" },
            { tag: "English", language: 1, results: ["All", "Wins", "Defeats"],
              queues: ["All queues", "Ranked", "Standard", "Street Brawl"], placeholder: "Filter by hero" },
            { tag: "other index", language: 2, results: ["Tous", "Victoires", "Défaites"],
              queues: ["Toutes les files", "Classé", "Standard", "Street Brawl"], placeholder: "Filtrer par héros" },
        ]
    }

    function test_options_and_layout_by_language(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const bar = make()
        const result = findChild(bar, "result_selector")
        const queue = findChild(bar, "queue_selector")
        const field = findChild(bar, "hero_field")
        compare(labels(result), data.results)
        compare(labels(queue), data.queues)
        compare(findChild(field, "placeholder").text, data.placeholder)
        // The selectors keep their natural widths; the field takes the rest.
        compare(result.x, 0)
        compare(result.width, result.implicitWidth)
        compare(queue.x, result.width + 16)
        compare(queue.width, queue.implicitWidth)
        compare(field.x, queue.x + queue.width + 16)
        compare(field.x + field.width, 936)
        compare(field.height, 36)
        compare(result.height, 36)
    }
}

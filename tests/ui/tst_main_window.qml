import QtQuick
import QtTest
import Zendrift
import Zendrift.Globals

TestCase {
    id: test_case

    name: "MainWindow"
    when: windowShown
    visible: true

    Component { id: window_component; Main {} }
    Component { id: text_input_component; TextInput { width: 200; height: 30 } }

    SignalSpy { id: back_spy; target: Navigation; signalName: "back_requested" }
    SignalSpy { id: refresh_spy; target: Navigation; signalName: "refresh_requested" }

    function init() {
        back_spy.clear()
        refresh_spy.clear()
    }

    function cleanup() {
        Navigation.current_page = 0
        TestHooks.set_language_index(0)
    }

    function shown_window() {
        const window = createTemporaryObject(window_component, test_case)
        window.show()
        window.requestActivate()
        tryVerify(() => window.active)
        tryVerify(() => key_handler_of(window).activeFocus)
        return window
    }

    function key_handler_of(window) {
        return findChild(window.contentItem, "key_handler")
    }

    function test_fixed_properties_data() {
        return [
            { tag: "French", index: 0 },
            { tag: "English", index: 1 },
        ]
    }

    function test_fixed_properties(data) {
        TestHooks.set_language_index(data.index)
        const window = createTemporaryObject(window_component, test_case)
        compare(window.title, "Zendrift")
        compare([window.width, window.height], [1280, 800])
        compare([window.minimumWidth, window.minimumHeight], [1080, 700])
        verify(Qt.colorEqual(window.color, "#15171B"), "background " + window.color)
        compare(window.visible, false)
    }

    function test_fonts_are_compiled_in_and_the_default() {
        verify(TestHooks.fonts_registered)
        const families = Qt.fontFamilies()
        verify(families.indexOf("Hanken Grotesk") >= 0)
        verify(families.indexOf("Jost") >= 0)
        compare(Qt.application.font.family, "Hanken Grotesk")
        compare(Qt.application.font.pixelSize, 13)
    }

    function test_the_key_handler_has_the_focus_at_start() {
        const window = shown_window()
        verify(key_handler_of(window).activeFocus)
    }

    function test_escape_and_f5_raise_navigation_with_the_page_data() {
        return [
            { tag: "Escape on Historique", key: Qt.Key_Escape, modifiers: Qt.NoModifier, page: 1, back: 1, refresh: 0 },
            { tag: "Shift+Escape on Amis", key: Qt.Key_Escape, modifiers: Qt.ShiftModifier, page: 3, back: 1, refresh: 0 },
            { tag: "F5 on À propos", key: Qt.Key_F5, modifiers: Qt.NoModifier, page: 5, back: 0, refresh: 1 },
            { tag: "Ctrl+F5 on Profil", key: Qt.Key_F5, modifiers: Qt.ControlModifier, page: 0, back: 0, refresh: 1 },
            { tag: "a letter", key: Qt.Key_A, modifiers: Qt.NoModifier, page: 2, back: 0, refresh: 0 },
            { tag: "Enter", key: Qt.Key_Return, modifiers: Qt.NoModifier, page: 2, back: 0, refresh: 0 },
            { tag: "F1", key: Qt.Key_F1, modifiers: Qt.NoModifier, page: 2, back: 0, refresh: 0 },
        ]
    }

    function check_keys(data) {
        Navigation.current_page = data.page
        keyClick(data.key, data.modifiers)
        compare(back_spy.count, data.back)
        compare(refresh_spy.count, data.refresh)
        const spy = data.back ? back_spy : data.refresh ? refresh_spy : null
        if (spy)
            compare(spy.signalArguments[0][0], data.page)
    }

    function test_escape_and_f5_raise_navigation_with_the_page(data) {
        shown_window()
        check_keys(data)
    }

    // The text field keeps the letters and Enter; Escape and F5 still reach
    // the window.
    function test_escape_and_f5_reach_the_window_while_a_text_field_has_focus(data) {
        const window = shown_window()
        const input = createTemporaryObject(text_input_component, key_handler_of(window))
        input.forceActiveFocus()
        verify(input.activeFocus)
        check_keys(data)
        compare(input.text, data.key === Qt.Key_A ? "a" : "")
    }

    function test_escape_and_f5_reach_the_window_while_a_text_field_has_focus_data() {
        return test_escape_and_f5_raise_navigation_with_the_page_data()
    }

    function test_a_held_key_repeats_the_call() {
        shown_window()
        Navigation.current_page = 4
        for (let i = 0; i < 3; ++i)
            keyPress(Qt.Key_F5)
        keyRelease(Qt.Key_F5)
        compare(refresh_spy.count, 3)
    }

    function test_a_click_on_the_window_takes_the_focus_back() {
        const window = shown_window()
        const input = createTemporaryObject(text_input_component, key_handler_of(window))
        input.forceActiveFocus()
        verify(input.activeFocus)
        mouseClick(window.contentItem, 600, 400)
        verify(!input.activeFocus)
        compare(window.activeFocusItem, key_handler_of(window))
        keyClick(Qt.Key_Escape)
        compare(back_spy.count, 1)
    }
}

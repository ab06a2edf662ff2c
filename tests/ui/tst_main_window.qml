import QtQuick
import QtTest
import Zendrift
import Zendrift.Common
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
    SignalSpy { id: page_spy; target: Navigation; signalName: "page_changed" }

    // Guarded by the engine: null once the page it holds is destroyed.
    property var earlier_page: null

    function init() {
        back_spy.clear()
        refresh_spy.clear()
        page_spy.clear()
    }

    function cleanup() {
        earlier_page = null
        Navigation.current_page = 0
        BuildViewState.build_open = false
        TestHooks.set(AppInfo, "language_index", 0)
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(Navigation, "update_available", false)
        TestHooks.set(Navigation, "my_profile_set", false)
    }

    function shown_window() {
        const window = createTemporaryObject(window_component, test_case)
        window.show()
        window.requestActivate()
        tryVerify(() => window.active)
        tryVerify(() => key_handler_of(window).activeFocus)
        // Made once the window's first frame is shown, which may come after it is active.
        tryVerify(() => window.first_page_made, 5000, "the page shown at start is made")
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
        TestHooks.set(AppInfo, "language_index", data.index)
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
        // The sidebar's filler, where no element takes the click.
        mouseClick(window.contentItem, 50, 500)
        verify(!input.activeFocus)
        compare(window.activeFocusItem, key_handler_of(window))
        keyClick(Qt.Key_Escape)
        compare(back_spy.count, 1)
    }

    function part(window, name) {
        return findChild(window.contentItem, name)
    }

    function slot(window, page) {
        return part(window, "page_slot_" + page)
    }

    function overlay(window) {
        return part(window, "build_overlay").item
    }

    // The pages that exist, by page number.
    function live_pages(window) {
        const pages = []
        for (let page = 0; page < 6; ++page) {
            if (slot(window, page).item)
                pages.push(page)
        }
        return pages
    }

    // The pages that exist and are not a page left that waits for the
    // window to draw the one shown in its place.
    function shown_pages(window) {
        return live_pages(window).filter(page => !slot(window, page).lingering)
    }

    // A page left is destroyed once the window has shown a frame begun after
    // it was left, and the word of that swap reaches this thread after it.
    function verify_after_a_later_frame(window, condition, message) {
        TestHooks.frame_shown(window.contentItem)
        tryVerify(condition, 5000, message)
    }

    function rect_in_window(item) {
        const corner = item.mapToItem(null, 0, 0)
        return [corner.x, corner.y, item.width, item.height]
    }

    SignalSpy { id: page_made_spy; signalName: "first_page_madeChanged" }

    // The window's first frame comes before any page: the page is made
    // once it is drawn, and said to be made once.
    function test_the_profile_page_shows_at_start() {
        const window = createTemporaryObject(window_component, test_case)
        page_made_spy.target = window
        page_made_spy.clear()
        compare(live_pages(window), [])
        window.show()
        tryVerify(() => live_pages(window).length > 0, 5000, "a page is made once the window is drawn")
        compare(live_pages(window), [0])
        verify(slot(window, 0).item instanceof ProfilePage)
        compare(page_made_spy.count, 1)
        compare(overlay(window), null)
        verify(Qt.colorEqual(part(window, "accent_strip").color, "#5DB7DE"))
        Navigation.current_page = 1
        verify(slot(window, 1).item instanceof HistoryPage)
        compare(page_made_spy.count, 1)
    }

    function test_exactly_one_page_is_alive_data() {
        return [
            { tag: "Profil", page: 0, pages: [0], type: ProfilePage },
            { tag: "Historique", page: 1, pages: [1], type: HistoryPage },
            { tag: "Héros", page: 2, pages: [2], type: HeroesPage },
            { tag: "Amis", page: 3, pages: [3], type: FriendsPage },
            { tag: "Paramètres", page: 4, pages: [4], type: SettingsPage },
            { tag: "À propos", page: 5, pages: [5], type: AboutPage },
            { tag: "outside 0 to 5", page: 6, pages: [] },
        ]
    }

    function test_exactly_one_page_is_alive(data) {
        const window = shown_window()
        Navigation.current_page = data.page
        compare(shown_pages(window), data.pages)
        verify_after_a_later_frame(window, () => String(live_pages(window)) === String(data.pages), "the page left is destroyed")
        if (!data.type)
            return
        const page = slot(window, data.page).item
        verify(page instanceof data.type)
        // The page fills the page area, right of the accent strip.
        compare(rect_in_window(page), [112, 0, window.width - 112, window.height])
    }

    function test_switching_destroys_the_page_and_builds_it_anew() {
        const window = shown_window()
        earlier_page = slot(window, 0).item
        verify(earlier_page)
        Navigation.current_page = 2
        compare(shown_pages(window), [2])
        verify_after_a_later_frame(window, () => earlier_page === null, "the Profil page is destroyed")
        compare(live_pages(window), [2])
        const heroes = slot(window, 2).item
        Navigation.current_page = 0
        compare(shown_pages(window), [0])
        verify(slot(window, 0).item !== heroes)
        verify(slot(window, 0).item instanceof ProfilePage)
    }

    SignalSpy { id: forget_spy; target: SettingsState; signalName: "forget_my_profile" }

    // From Settings to About, input that comes before the window draws
    // About, while Settings still exists: a click where "Oublier" was and
    // a key typed reach neither Settings' button nor its field.
    function test_input_before_the_next_frame_reaches_only_the_page_shown() {
        TestHooks.set(SettingsState, "my_account", "1001")
        const window = shown_window()
        Navigation.current_page = 4
        const settings = slot(window, 4).item
        TestHooks.frame_shown(settings)
        const forget = findChild(settings, "forget_button")
        const where = forget.mapToItem(null, forget.width / 2, forget.height / 2)
        const field = findChild(findChild(settings, "key_field"), "input")
        field.forceActiveFocus()
        verify(field.activeFocus)
        forget_spy.clear()
        earlier_page = settings
        Navigation.current_page = 5
        TestHooks.click_now(window, where)
        TestHooks.key_now(window, Qt.Key_A, "a")
        verify(earlier_page !== null, "Settings still exists")
        compare(forget_spy.count, 0)
        compare(field.text, "")
        compare(window.activeFocusItem, key_handler_of(window))
        verify_after_a_later_frame(window, () => earlier_page === null, "Settings is destroyed")
        TestHooks.set(SettingsState, "my_account", "")
    }

    // Chosen again before the window drew the page shown in its place, a
    // page is built anew all the same.
    function test_a_page_chosen_again_at_once_is_built_anew() {
        const window = shown_window()
        earlier_page = slot(window, 0).item
        Navigation.current_page = 2
        Navigation.current_page = 0
        verify(slot(window, 0).item instanceof ProfilePage)
        verify(slot(window, 0).item !== earlier_page)
        compare(shown_pages(window), [0])
        verify_after_a_later_frame(window, () => earlier_page === null, "the first Profil page is destroyed")
        tryVerify(() => String(live_pages(window)) === "0", 5000, "the Héros page is destroyed")
    }

    // What the window compiles once its first frame shows: every other
    // page's type and the build overlay's, ready for a switch, and no page.
    function test_the_prepared_types_are_the_pages_and_make_no_page() {
        const window = shown_window()
        window.prepare_page_types()
        // The collector does not take them.
        gc()
        const sources = [window.history_page_source, window.heroes_page_source, window.friends_page_source,
                         window.settings_page_source, window.about_page_source, window.build_viewer_source]
        compare(window.prepared_types.length, sources.length)
        for (let i = 0; i < sources.length; ++i) {
            const type = window.prepared_types[i]
            tryVerify(() => type.status !== Component.Loading, 5000, "compiled " + sources[i])
            compare(type.status, Component.Ready, type.errorString())
            compare(type.url, sources[i])
        }
        compare(live_pages(window), [0])
        compare(overlay(window), null)
        // Asked again, it compiles nothing more.
        window.prepare_page_types()
        compare(window.prepared_types.length, sources.length)
    }

    function test_geometry_data() {
        return [
            { tag: "smallest, 1080 by 700", width: 1080, height: 700 },
            { tag: "opening size, 1280 by 800", width: 1280, height: 800 },
            { tag: "1500 by 900", width: 1500, height: 900 },
        ]
    }

    function test_geometry(data) {
        const window = shown_window()
        window.width = data.width
        window.height = data.height
        const W = data.width
        const H = data.height
        // An X server takes the new width and height in separate steps.
        const content = part(window, "content_area")
        tryVerify(() => content.width === W - 104 && content.height === H, 5000, "the window takes its new size")
        compare(rect_in_window(part(window, "sidebar")), [0, 0, 104, H])
        compare(rect_in_window(part(window, "content_area")), [104, 0, W - 104, H])
        compare(rect_in_window(part(window, "content_background")), [104, 0, W - 104, H])
        compare(rect_in_window(part(window, "accent_strip")), [104, 0, 8, H])
        compare(rect_in_window(part(window, "page_area")), [112, 0, W - 112, H])
        compare(rect_in_window(slot(window, 0).item), [112, 0, W - 112, H])
        BuildViewState.build_open = true
        verify(overlay(window))
        compare(rect_in_window(overlay(window)), [112, 0, W - 112, H])
    }

    function test_the_smallest_window_leaves_a_page_968_wide() {
        const window = shown_window()
        window.width = 1080
        window.height = 700
        tryCompare(part(window, "content_area"), "width", 976)
        compare(part(window, "page_area").width, 968)
        compare(slot(window, 0).item.width, 968)
    }

    function test_page_colours_data() {
        return [
            { tag: "Profil, night", page: 0, night: true, accent: "#5DB7DE", tint: "#22323D" },
            { tag: "Profil, day", page: 0, night: false, accent: "#5DB7DE", tint: "#B5C7D2" },
            { tag: "Historique, night", page: 1, night: true, accent: "#F2AE2B", tint: "#3A2E1B" },
            { tag: "Historique, day", page: 1, night: false, accent: "#F2AE2B", tint: "#D8B982" },
            { tag: "Héros, night", page: 2, night: true, accent: "#BC80EA", tint: "#31293B" },
            { tag: "Héros, day", page: 2, night: false, accent: "#BC80EA", tint: "#C8B8D3" },
            { tag: "Amis, night", page: 3, night: true, accent: "#A0D658", tint: "#2B3421" },
            { tag: "Amis, day", page: 3, night: false, accent: "#A0D658", tint: "#BAC79D" },
            { tag: "Paramètres, night", page: 4, night: true, accent: "#BEBBB3", tint: "#33302A" },
            { tag: "À propos, day", page: 5, night: false, accent: "#BEBBB3", tint: "#D2CAB6" },
            { tag: "outside 0 to 5, night", page: 9, night: true, accent: "#BEBBB3", tint: "#33302A" },
        ]
    }

    function test_page_colours(data) {
        const window = shown_window()
        const strip = part(window, "accent_strip")
        const background = part(window, "content_background")
        TestHooks.set(Theme, "is_night", data.night)
        Navigation.current_page = data.page
        tryVerify(() => Qt.colorEqual(strip.color, data.accent), 5000, "strip " + strip.color)
        tryVerify(() => Qt.colorEqual(background.color, data.tint), 5000, "background " + background.color)
    }

    function test_page_colours_fade_over_180_ms_data() {
        return [
            { tag: "Profil to Amis", page: 3, night: false, accent: "#A0D658", tint: "#BAC79D" },
            { tag: "day to night", page: 0, night: true, accent: "#5DB7DE", tint: "#22323D" },
        ]
    }

    function test_page_colours_fade_over_180_ms(data) {
        const window = shown_window()
        const strip = part(window, "accent_strip")
        const background = part(window, "content_background")
        tryVerify(() => Qt.colorEqual(background.color, "#B5C7D2"))
        TestHooks.set(Theme, "is_night", data.night)
        Navigation.current_page = data.page
        const started = Date.now()
        verify(!Qt.colorEqual(background.color, data.tint), "the background fades")
        if (data.page !== 0)
            verify(!Qt.colorEqual(strip.color, data.accent), "the strip fades")
        tryVerify(() => Qt.colorEqual(background.color, data.tint) && Qt.colorEqual(strip.color, data.accent))
        verify(Date.now() - started >= 150, "took " + (Date.now() - started) + " ms")
    }

    function test_the_overlay_lies_above_the_page_only() {
        const window = shown_window()
        BuildViewState.build_open = true
        const shown = overlay(window)
        verify(shown instanceof BuildViewer)
        // Drawn after the page area, inside the content area.
        const content = part(window, "content_area")
        const order = Array.prototype.slice.call(content.children)
        verify(order.indexOf(part(window, "build_overlay")) > order.indexOf(part(window, "page_area")))
        compare(live_pages(window), [0])
        BuildViewState.build_open = false
        compare(overlay(window), null)
        BuildViewState.build_open = true
        verify(overlay(window) !== shown, "a fresh overlay each time")
    }

    function test_a_page_change_closes_the_overlay_and_returns_the_focus_data() {
        return [
            { tag: "a click on Amis", page: 3, how: "entry" },
            { tag: "a click on the update notice", page: 5, how: "notice" },
            { tag: "the program's handler", page: 2, how: "program" },
        ]
    }

    function test_a_page_change_closes_the_overlay_and_returns_the_focus(data) {
        TestHooks.set(Navigation, "update_available", true)
        const window = shown_window()
        const input = createTemporaryObject(text_input_component, key_handler_of(window))
        BuildViewState.build_open = true
        input.forceActiveFocus()
        verify(input.activeFocus)
        if (data.how === "entry")
            mouseClick(part(window, "sidebar_entry_" + data.page))
        else if (data.how === "notice")
            mouseClick(part(window, "update_notice_slot").item)
        else
            Navigation.current_page = data.page
        tryVerify(() => !BuildViewState.build_open, 1000, "the overlay closes")
        compare(overlay(window), null)
        compare(shown_pages(window), [data.page])
        verify_after_a_later_frame(window, () => String(live_pages(window)) === String(data.page), "the page left is destroyed")
        tryVerify(() => window.activeFocusItem === key_handler_of(window), 1000, "the key handler has the focus")
        verify(!input.activeFocus)
        keyClick(Qt.Key_Escape)
        compare(back_spy.count, 1)
        compare(back_spy.signalArguments[0][0], data.page)
        keyClick(Qt.Key_F5)
        compare(refresh_spy.count, 1)
        compare(refresh_spy.signalArguments[0][0], data.page)
    }

    function test_the_overlay_stays_open_while_the_page_does_not_change_data() {
        return [
            { tag: "a click on the entry shown", how: "entry" },
            { tag: "a change undone before the handlers run", how: "undone" },
            { tag: "the same page written again", how: "same" },
        ]
    }

    function test_the_overlay_stays_open_while_the_page_does_not_change(data) {
        const window = shown_window()
        BuildViewState.build_open = true
        if (data.how === "entry") {
            mouseClick(part(window, "sidebar_entry_0"))
            compare(back_spy.count, 1)
            compare(page_spy.count, 0)
        } else if (data.how === "undone") {
            Navigation.current_page = 2
            Navigation.current_page = 0
        } else {
            Navigation.current_page = 0
        }
        // Checks that the overlay is not closed within a bound: the page's
        // change is settled on a timer, which would close it by then.
        wait(50)
        verify(BuildViewState.build_open)
        verify(overlay(window))
        compare(shown_pages(window), [0])
        // A change undone leaves the Héros page until the window shows a later frame.
        verify_after_a_later_frame(window, () => String(live_pages(window)) === "0", "the page left is destroyed")
    }

    function test_closing_the_overlay_gives_the_focus_back() {
        const window = shown_window()
        const input = createTemporaryObject(text_input_component, key_handler_of(window))
        input.forceActiveFocus()
        BuildViewState.build_open = true
        // Opening hands the keyboard to the overlay, so Escape reaches it first.
        tryVerify(() => overlay(window) && findChild(overlay(window), "key_scope").activeFocus, 5000,
                  "the overlay has the keyboard")
        // The window has taken the opening in, so that the closing is a change.
        tryVerify(() => window.recorded_build_open, 5000, "the opening settled")
        verify(!input.activeFocus)
        BuildViewState.build_open = false
        tryVerify(() => window.activeFocusItem === key_handler_of(window), 1000)
        verify(!input.activeFocus)
    }

    // The overlay does not cover the sidebar.
    function test_the_sidebar_stays_usable_under_an_open_build() {
        const window = shown_window()
        BuildViewState.build_open = true
        mouseClick(part(window, "sidebar_entry_1"))
        compare(Navigation.current_page, 1)
        compare(page_spy.count, 1)
        compare(page_spy.signalArguments[0][0], 1)
    }
}

import QtQuick
import QtQuick.Layouts
import QtTest
import Zendrift
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "ProfilePage"
    when: windowShown
    visible: true
    width: 1500
    height: 900

    Component { id: host_component; Item {} }
    Component { id: page_component; ProfilePage {} }

    readonly property var view_slots: ["welcome_slot", "loading_slot", "error_slot", "body_slot"]

    function cleanup() {
        TestHooks.set(PlayerState, "view_state", LoadState.NothingRequested)
        TestHooks.set(PlayerState, "search_results", [])
        TestHooks.set(PlayerState, "search_error", UiErrorCode.None)
        TestHooks.set(PlayerState, "search_no_match", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make(w, h) {
        const host = createTemporaryObject(host_component, test_case, { width: w, height: h })
        const page = page_component.createObject(host)
        TestHooks.frame_shown(page)
        return page
    }

    function shown_views(page) {
        return view_slots.filter((name) => findChild(page, name).item !== null)
    }

    function test_one_view_per_load_state_data() {
        return [
            { tag: "0 nothing requested", state: LoadState.NothingRequested, shown: ["welcome_slot"] },
            { tag: "1 loading", state: LoadState.Loading, shown: ["loading_slot"] },
            { tag: "2 loaded", state: LoadState.Loaded, shown: ["body_slot"] },
            { tag: "3 failed", state: LoadState.Failed, shown: ["error_slot"] },
            { tag: "4 never written", state: 4, shown: [] },
        ]
    }

    function test_one_view_per_load_state(data) {
        const page = make(968, 700)
        TestHooks.set(PlayerState, "view_state", data.state)
        compare(shown_views(page), data.shown)
        // The search block stays whatever the state.
        verify(findChild(page, "search_field").visible)
    }

    function test_a_state_change_replaces_the_view() {
        TestHooks.set(PlayerState, "view_state", LoadState.Loading)
        const page = make(968, 700)
        const loading = findChild(page, "loading_slot").item
        verify(loading !== null)
        TestHooks.set(PlayerState, "view_state", LoadState.Loaded)
        compare(findChild(page, "loading_slot").item, null)
        const body = findChild(page, "body_slot").item
        verify(body !== null)
        TestHooks.set(PlayerState, "view_state", LoadState.Loading)
        verify(findChild(page, "loading_slot").item !== loading)
    }

    function test_search_results_draw_over_the_view() {
        const page = make(968, 700)
        const slot = findChild(page, "search_results_slot")
        compare(slot.item, null)
        TestHooks.set(PlayerState, "search_results", [{ name: "Ada" }])
        verify(slot.item !== null)
        compare(shown_views(page), ["welcome_slot"])
        // Declared after the column, so drawn above the search and the views.
        const column = findChild(page, "profile_column")
        verify(slot.parent === column.parent)
        const siblings = Array.from(slot.parent.children)
        verify(siblings.indexOf(slot) > siblings.indexOf(column))
        TestHooks.set(PlayerState, "search_results", [])
        compare(slot.item, null)
    }

    function test_views_sit_under_the_search_block_data() {
        return [
            { tag: "1080 wide window", w: 968, h: 700, column: 904 },
            { tag: "1252 wide page area", w: 1244, h: 800, column: 1180 },
            { tag: "wider still", w: 1492, h: 800, column: 1180 },
        ]
    }

    function test_views_sit_under_the_search_block(data) {
        const page = make(data.w, data.h)
        compare([page.width, page.height], [data.w, data.h])
        const search = findChild(page, "search_field")
        compare([search.x, search.y, search.width], [0, 0, data.column])
        compare(search.height, 36)
        const area = findChild(page, "view_area")
        const cell_height = data.h - 138
        compare([area.x, area.y, area.width, area.height], [0, 36 + 16, data.column, cell_height - 36 - 16])
        const view = findChild(page, "welcome_slot").item
        compare([view.x, view.y, view.width, view.height], [0, 0, area.width, area.height])
    }

    // A 1080 × 700 window gives the page 968 × 700: 510 px under the search
    // block, less than the loading view's 528.
    function test_the_view_area_is_at_least_the_loading_views_minimum_data() {
        return [
            { tag: "loading, 700 high", state: LoadState.Loading, h: 700, area: 528 },
            { tag: "loading, 800 high", state: LoadState.Loading, h: 800, area: 610 },
            { tag: "welcome, no minimum", state: LoadState.NothingRequested, h: 700, area: 510 },
        ]
    }

    function test_the_view_area_is_at_least_the_loading_views_minimum(data) {
        TestHooks.set(PlayerState, "view_state", data.state)
        const page = make(968, data.h)
        const area = findChild(page, "view_area")
        compare(area.height, data.area)
        compare(findChild(page, "content_cell").height, 52 + data.area)
        const rows = findChild(page, "row_placeholders")
        if (data.state === LoadState.Loading) {
            verify(rows !== null)
            const bottom = rows.mapToItem(area, 0, rows.height).y
            verify(bottom <= area.height, "the skeleton ends at " + bottom + " in a " + area.height + " px area")
        }
    }

    // Lower than any window gives it, so the body's own minimum decides.
    function test_a_short_page_gives_the_body_its_minimum() {
        TestHooks.set(PlayerState, "view_state", LoadState.Loaded)
        const page = make(968, 560)
        const area = findChild(page, "view_area")
        const body = findChild(page, "body_slot").item
        verify(body.Layout.minimumHeight > 560 - 138 - 52, "a body of " + body.Layout.minimumHeight)
        compare(area.height, body.Layout.minimumHeight)
        compare(body.height, area.height)
    }

    function test_a_search_note_pushes_the_view_area_down() {
        const page = make(968, 700)
        const area = findChild(page, "view_area")
        compare(area.y, 52)
        TestHooks.set(PlayerState, "search_no_match", true)
        const search = findChild(page, "search_field")
        tryVerify(() => search.height > 36 + 8)
        tryCompare(area, "y", search.height + 16)
        compare(area.height, 562 - search.height - 16)
    }

    function test_header_texts_data() {
        return [
            { tag: "fr", language: 0, title: "PROFIL", subtitle: "FICHES DE JOUEURS · RANG · HÉROS JOUÉS" },
            { tag: "en", language: 1, title: "PROFILE", subtitle: "PLAYER PROFILES · RANK · HEROES PLAYED" },
            { tag: "other", language: 2, title: "PROFIL", subtitle: "FICHES DE JOUEURS · RANG · HÉROS JOUÉS" },
        ]
    }

    function test_header_texts(data) {
        const page = make(968, 700)
        TestHooks.set(AppInfo, "language_index", data.language)
        const frame = findChild(page, "page_frame")
        compare(findChild(frame, "title").text, data.title)
        compare(findChild(frame, "subtitle").text, data.subtitle)
    }
}

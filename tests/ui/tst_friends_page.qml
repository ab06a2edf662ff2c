import QtQuick
import QtTest
import Zendrift
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "FriendsPage"
    when: windowShown
    visible: true
    width: 1500
    height: 900

    Component { id: host_component; Item {} }
    Component { id: page_component; FriendsPage {} }

    SignalSpy { id: retry_spy; target: FriendsState; signalName: "retry_refresh" }

    readonly property var view_slots: ["comparison_slot", "state_panel_slot", "loading_slot", "empty_slot", "ladder_slot"]

    function init() {
        retry_spy.clear()
    }

    function cleanup() {
        TestHooks.set(FriendsState, "comparing", false)
        TestHooks.set(FriendsState, "ladder_state", LoadState.NothingRequested)
        TestHooks.set(FriendsState, "ladder_error", UiErrorCode.None)
        TestHooks.set(FriendsState, "ladder_rows", [])
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make(w, h) {
        const host = createTemporaryObject(host_component, test_case, { width: w, height: h })
        const page = page_component.createObject(host)
        TestHooks.frame_shown(page)
        return page
    }

    function set_rows(count) {
        const rows = []
        for (let i = 0; i < count; ++i)
            rows.push({ name: "Joueur " + i })
        TestHooks.set(FriendsState, "ladder_rows", rows)
    }

    function shown_views(page) {
        return view_slots.filter((name) => findChild(page, name).item !== null)
    }

    function test_one_view_per_state_data() {
        return [
            { tag: "not comparing, 0", comparing: false, state: LoadState.NothingRequested, rows: 0, shown: ["loading_slot"] },
            { tag: "not comparing, 1", comparing: false, state: LoadState.Loading, rows: 3, shown: ["loading_slot"] },
            { tag: "not comparing, 2, no row", comparing: false, state: LoadState.Loaded, rows: 0, shown: ["empty_slot"] },
            { tag: "not comparing, 2, rows", comparing: false, state: LoadState.Loaded, rows: 2, shown: ["ladder_slot"] },
            { tag: "not comparing, 3", comparing: false, state: LoadState.Failed, rows: 2, shown: ["state_panel_slot"] },
            { tag: "not comparing, 4", comparing: false, state: 4, rows: 2, shown: [] },
            { tag: "comparing, 0", comparing: true, state: LoadState.NothingRequested, rows: 0, shown: ["comparison_slot"] },
            { tag: "comparing, 2, rows", comparing: true, state: LoadState.Loaded, rows: 2, shown: ["comparison_slot"] },
            { tag: "comparing, 3", comparing: true, state: LoadState.Failed, rows: 0, shown: ["comparison_slot"] },
            { tag: "comparing, 4", comparing: true, state: 4, rows: 0, shown: ["comparison_slot"] },
        ]
    }

    function test_one_view_per_state(data) {
        const page = make(968, 700)
        set_rows(data.rows)
        TestHooks.set(FriendsState, "ladder_state", data.state)
        TestHooks.set(FriendsState, "comparing", data.comparing)
        compare(shown_views(page), data.shown)
    }

    function test_a_first_row_replaces_the_empty_state_by_the_ladder() {
        TestHooks.set(FriendsState, "ladder_state", LoadState.Loaded)
        const page = make(968, 700)
        compare(shown_views(page), ["empty_slot"])
        set_rows(1)
        compare(shown_views(page), ["ladder_slot"])
    }

    function test_leaving_the_comparison_rebuilds_the_ladder() {
        TestHooks.set(FriendsState, "ladder_state", LoadState.Loaded)
        set_rows(2)
        const page = make(968, 700)
        const ladder = findChild(page, "ladder_slot").item
        TestHooks.set(FriendsState, "comparing", true)
        compare(findChild(page, "ladder_slot").item, null)
        TestHooks.set(FriendsState, "comparing", false)
        const rebuilt = findChild(page, "ladder_slot").item
        verify(rebuilt !== null && rebuilt !== ladder)
    }

    function test_views_fill_the_content_column_data() {
        return [
            { tag: "1080 wide window", w: 968, h: 700, column: 904 },
            { tag: "1252 wide page area", w: 1244, h: 800, column: 1180 },
        ]
    }

    function test_views_fill_the_content_column(data) {
        const page = make(data.w, data.h)
        const view = findChild(page, "loading_slot").item
        compare([view.x, view.y, view.width, view.height], [0, 0, data.column, data.h - 138])
        compare(view.mapToItem(page, 0, 0), Qt.point(32, 114))
    }

    function test_state_panel_shows_the_ladder_error_and_retries() {
        TestHooks.set(FriendsState, "ladder_error", UiErrorCode.TooManyRequests)
        TestHooks.set(FriendsState, "ladder_state", LoadState.Failed)
        const page = make(968, 700)
        const panel = findChild(findChild(page, "state_panel_slot").item, "error_panel")
        compare(panel.error_code, UiErrorCode.TooManyRequests)
        compare(findChild(panel, "title").text, "TROP DE REQUÊTES")
        TestHooks.set(FriendsState, "ladder_error", UiErrorCode.NoConnection)
        compare(findChild(panel, "title").text, "CONNEXION IMPOSSIBLE")
        const button = findChild(panel, "retry_button")
        mouseClick(button)
        compare(retry_spy.count, 1)
    }

    function test_header_texts_data() {
        return [
            { tag: "fr", language: 0, title: "AMIS", subtitle: "CLASSEMENT ENTRE POTES · COMPARAISON CÔTE À CÔTE" },
            { tag: "en", language: 1, title: "FRIENDS", subtitle: "FRIENDS LADDER · SIDE-BY-SIDE COMPARISON" },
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

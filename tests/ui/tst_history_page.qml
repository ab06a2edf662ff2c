import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals
import Zendrift.History

TestCase {
    id: test_case

    name: "HistoryPage"
    when: windowShown
    visible: true
    width: 1500
    height: 900

    Component { id: host_component; Item {} }
    Component { id: page_component; HistoryPage {} }

    SignalSpy { id: retry_spy; target: MatchDetailState; signalName: "retry_match" }

    function cleanup() {
        TestHooks.set(PlayerState, "view_state", LoadState.NothingRequested)
        TestHooks.set(PlayerState, "stale_error", UiErrorCode.None)
        TestHooks.set(PlayerState, "history_total_count_text", "")
        TestHooks.set(PlayerState, "history_shown_count", 0)
        TestHooks.set(PlayerState, "history_shown_count_text", "")
        TestHooks.set(PlayerState, "history_rows", [])
        TestHooks.set(MatchDetailState, "detail_open", false)
        TestHooks.set(MatchDetailState, "match_state", LoadState.NothingRequested)
        TestHooks.set(MatchDetailState, "queue_kind", 0)
        TestHooks.set(MatchDetailState, "match_id_text", "")
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make(w, h) {
        const host = createTemporaryObject(host_component, test_case, { width: w, height: h })
        const page = page_component.createObject(host)
        TestHooks.frame_shown(page)
        return page
    }

    function filled(page, names) {
        return names.filter((name) => { const slot = findChild(page, name); return slot !== null && slot.item !== null })
    }

    readonly property var state_slots: ["no_player_slot", "loading_slot", "error_slot", "list_slot"]

    function test_one_view_per_load_state_data() {
        return [
            { tag: "nothing opened", state: 0, shown: ["no_player_slot"] },
            { tag: "loading", state: 1, shown: ["loading_slot"] },
            { tag: "loaded", state: 2, shown: ["list_slot"] },
            { tag: "failed", state: 3, shown: ["error_slot"] },
            { tag: "no such state", state: 4, shown: [] },
        ]
    }

    function test_one_view_per_load_state(data) {
        TestHooks.set(PlayerState, "view_state", data.state)
        const page = make(1200, 800)
        compare(filled(findChild(page, "history_slot").item, state_slots), data.shown)
    }

    function test_the_loading_view_is_twelve_bars_across_the_content_width_data() {
        return [
            { tag: "narrow page", page: 968, content: 904 },
            { tag: "exactly 1244", page: 1244, content: 1180 },
            { tag: "wide page", page: 1400, content: 1180 },
        ]
    }

    function test_the_loading_view_is_twelve_bars_across_the_content_width(data) {
        TestHooks.set(PlayerState, "view_state", LoadState.Loading)
        const page = make(data.page, 800)
        const skeleton = findChild(page, "loading_slot").item
        compare(skeleton.rows, 12)
        compare(skeleton.width, data.content)
        compare(skeleton.mapToItem(page, 0, 0).x, 32)
        compare(skeleton.mapToItem(page, 0, 0).y, 114)
    }

    readonly property var list_slots: ["stale_slot", "no_match_slot", "chart_slot", "filter_slot", "filtered_out_slot",
                                       "match_list_slot"]

    function test_the_loaded_views_children_by_the_counts_data() {
        return [
            { tag: "no match stored", stale: 0, total: "0", shown: 0, children: ["no_match_slot"] },
            { tag: "no match stored, stale", stale: 1, total: "0", shown: 0, children: ["stale_slot", "no_match_slot"] },
            { tag: "filtered to none", stale: 0, total: "155", shown: 0, children: ["chart_slot", "filter_slot", "filtered_out_slot"] },
            { tag: "some shown", stale: 0, total: "155", shown: 12, children: ["chart_slot", "filter_slot", "match_list_slot"] },
            { tag: "some shown, stale", stale: 4, total: "1 204", shown: 3,
              children: ["stale_slot", "chart_slot", "filter_slot", "match_list_slot"] },
            { tag: "before the first history", stale: 0, total: "", shown: 0, children: ["chart_slot", "filter_slot", "filtered_out_slot"] },
        ]
    }

    function test_the_loaded_views_children_by_the_counts(data) {
        TestHooks.set(PlayerState, "stale_error", data.stale)
        TestHooks.set(PlayerState, "history_total_count_text", data.total)
        TestHooks.set(PlayerState, "history_shown_count", data.shown)
        TestHooks.set(PlayerState, "view_state", LoadState.Loaded)
        const page = make(1200, 800)
        const area = findChild(page, "list_slot").item
        compare(filled(area, list_slots), data.children)
        // Present children stack 12 px apart from the top.
        let y = 0
        for (const name of data.children) {
            const slot = findChild(area, name)
            compare(slot.y, y, name)
            compare(slot.width, 1136, name)
            y += slot.height + 12
        }
        if (data.stale !== 0) {
            compare(findChild(area, "stale_slot").height, 32)
            compare(findChild(area, "stale_slot").item.text,
                    "Données enregistrées lors de la dernière consultation — " + Labels.error_title(data.stale))
        }
    }

    function test_a_match_loading_shows_its_title_full_width_bars_and_no_queue_yet() {
        // The match before was a Street Brawl; the one opened now still loads.
        TestHooks.set(MatchDetailState, "queue_kind", 2)
        TestHooks.set(MatchDetailState, "match_id_text", "81000002")
        TestHooks.set(MatchDetailState, "match_state", LoadState.Loading)
        TestHooks.set(MatchDetailState, "detail_open", true)
        const page = make(1200, 800)
        verify(findChild(page, "history_slot").item === null)
        const detail = findChild(page, "detail_slot").item
        compare(findChild(detail, "title").text, "Match 81000002")
        compare(findChild(detail, "queue_slot").item, null)
        compare(findChild(detail, "subtitle").text, "")
        tryVerify(() => findChild(detail, "loading_slot").item !== null, 5000, "the skeleton comes after the first frame")
        const bars = findChild(detail, "loading_slot").item
        const body = findChild(detail, "body")
        compare(bars.width, body.width)
        compare(body.width, 1136)
        fuzzyCompare(bars.mapToItem(body, 0, 0).y, (body.height - bars.height) / 2, 0.5)
        verify(findChild(bars, "column").height > 0)

        TestHooks.set(MatchDetailState, "duration_text", "34:05")
        TestHooks.set(MatchDetailState, "started_ago", { count: 2, unit: RelativeTimeUnit.Hours })
        TestHooks.set(MatchDetailState, "queue_kind", 1)
        TestHooks.set(MatchDetailState, "match_state", LoadState.Loaded)
        compare(findChild(detail, "queue_slot").item.text, "Standard")
        compare(findChild(detail, "subtitle").text, "34:05 · il y a 2 h")
        compare(findChild(detail, "loading_slot").item, null)
        verify(findChild(detail, "scoreboard_slot").item !== null)
    }

    function test_a_failed_match_shows_its_error_centred_and_retries() {
        TestHooks.set(MatchDetailState, "match_error", UiErrorCode.NotFound)
        TestHooks.set(MatchDetailState, "match_state", LoadState.Failed)
        TestHooks.set(MatchDetailState, "detail_open", true)
        const page = make(1200, 800)
        const detail = findChild(page, "detail_slot").item
        const panel = findChild(detail, "error_slot").item
        const body = findChild(detail, "body")
        compare(findChild(panel, "title").text, "INTROUVABLE")
        fuzzyCompare(panel.mapToItem(body, 0, 0).x + panel.width / 2, body.width / 2, 0.5)
        compare(findChild(detail, "queue_slot").item, null)
        retry_spy.clear()
        mouseClick(findChild(panel, "retry_button"))
        compare(retry_spy.count, 1)
    }
}

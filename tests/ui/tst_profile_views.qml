import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals
import Zendrift.Profile

TestCase {
    id: test_case

    name: "ProfileViews"
    when: windowShown
    visible: true
    width: 1400
    height: 900

    Component { id: welcome_component; ProfileWelcomeState {} }
    Component { id: loading_component; ProfileLoadingState {} }
    Component { id: error_component; ProfileErrorState {} }
    Component { id: results_component; PlayerSearchResults {} }
    Component { id: body_component; ProfileBody { width: 936; height: 700 } }

    SignalSpy { id: retry_spy; target: PlayerState; signalName: "retry_player" }
    SignalSpy { id: open_spy; target: PlayerState; signalName: "open_player" }

    function init() {
        retry_spy.clear()
        open_spy.clear()
    }

    function cleanup() {
        TestHooks.set(PlayerState, "search_results", [])
        TestHooks.set(PlayerState, "error_kind", UiErrorCode.None)
        TestHooks.set(PlayerState, "stale_error", UiErrorCode.None)
        TestHooks.set(PlayerState, "player_hero_open", false)
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make(component, properties) {
        const view = createTemporaryObject(component, test_case, properties)
        TestHooks.frame_shown(view)
        return view
    }

    function test_welcome_panel_is_centred_at_its_own_size_data() {
        return [
            { tag: "roomy", w: 1180, h: 600 },
            { tag: "narrower than the panel", w: 200, h: 600 },
            { tag: "shorter than the panel", w: 1180, h: 40 },
        ]
    }

    function test_welcome_panel_is_centred_at_its_own_size(data) {
        const view = make(welcome_component, { width: data.w, height: data.h })
        const panel = findChild(view, "welcome_panel")
        compare([panel.width, panel.height], [panel.implicitWidth, panel.implicitHeight])
        compare(panel.x, (data.w - panel.width) / 2)
        compare(panel.y, (data.h - panel.height) / 2)
        compare(panel.title, "OUVRE UNE FICHE")
        TestHooks.set(AppInfo, "language_index", 1)
        compare(panel.title, "OPEN A PROFILE")
        verify(panel.message.indexOf("\"That's me\"") > 0)
    }

    function test_loading_view_keeps_its_blocks_and_six_bars() {
        const view = make(loading_component, { width: 936, height: 700 })
        const header = findChild(view, "header_placeholder")
        const stats = findChild(view, "statistics_placeholder")
        const rows = findChild(view, "row_placeholders")
        compare([header.y, header.height, header.width], [0, 136, 936])
        compare([stats.y, stats.height], [160, 88])
        compare(rows.y, 272)
        compare(rows.rows, 6)
        compare(view.minimum_height, 528)
        compare(header.opacity, AnimationClock.skeleton_pulse)
        verify(AnimationClock.running)
        verify(Qt.colorEqual(findChild(header, "block").color, "#1A16130F"))
        TestHooks.set(Theme, "is_night", true)
        verify(Qt.colorEqual(findChild(header, "block").color, "#1FF4E9D3"))
    }

    function test_error_view_centres_its_panel_and_retries() {
        TestHooks.set(PlayerState, "error_kind", UiErrorCode.NoConnection)
        const view = make(error_component, { width: 936, height: 600 })
        const panel = findChild(view, "error_panel")
        compare(findChild(panel, "title").text, "CONNEXION IMPOSSIBLE")
        compare(panel.x, (936 - panel.width) / 2)
        compare(panel.y, (600 - panel.height) / 2)
        mouseClick(findChild(panel, "retry_button"))
        compare(retry_spy.count, 1)
        TestHooks.set(PlayerState, "error_kind", 255)
        compare(findChild(panel, "title").text, "SERVICE INDISPONIBLE")
        compare(panel.x, (936 - panel.width) / 2)
    }

    function test_search_results_card_data() {
        return [
            { tag: "one", rows: 1, page: 968, width: 640, height: 46 },
            { tag: "eight", rows: 8, page: 968, width: 640, height: 354 },
            { tag: "narrow page", rows: 2, page: 500, width: 500, height: 90 },
        ]
    }

    function test_search_results_card(data) {
        const rows = []
        for (let index = 0; index < data.rows; ++index)
            rows.push({ account_text: String(1001 + index), name: "Joueur " + index, initial: "J", has_avatar: false, avatar: "" })
        TestHooks.set(PlayerState, "search_results", rows)
        const card = make(results_component, { page_width: data.page })
        compare([card.width, card.height], [data.width, data.height])
        const column = findChild(card, "result_rows")
        compare([column.x, column.y], [1, 1])
        const views = Array.from(column.children).filter((child) => child.height === 44)
        compare(views.length, data.rows)
        compare(views.map((view) => view.y), rows.map((row, index) => 44 * index))
        verify(Qt.colorEqual(findChild(card, "card").color, "#B5C7D2"))
        TestHooks.set(Theme, "is_night", true)
        verify(Qt.colorEqual(findChild(card, "card").color, "#22323D"))
        // The last row opens its player, with its account text only.
        mouseClick(views[data.rows - 1])
        compare(open_spy.count, 1)
        compare(open_spy.signalArguments[0][0], String(1001 + data.rows - 1))
    }

    function test_a_result_row_without_name_or_picture() {
        TestHooks.set(PlayerState, "search_results", [{ account_text: "42", name: "", initial: "", has_avatar: false, avatar: "" },
                                                      { account_text: "43", name: "<i>Zed</i>", initial: "Z", has_avatar: false, avatar: "" }])
        const card = make(results_component, { page_width: 968 })
        const views = Array.from(findChild(card, "result_rows").children).filter((child) => child.height === 44)
        compare(findChild(views[0], "name").text, "")
        compare(findChild(views[0], "account").text, "42")
        compare(findChild(views[1], "name").text, "<i>Zed</i>")
        compare(findChild(views[1], "name").textFormat, Text.PlainText)
        compare(findChild(views[1], "avatar").initial, "Z")
        // The identifier keeps its width at the right end; the name takes the rest.
        const account = findChild(views[1], "account")
        compare(account.x + account.width, views[1].width - 12)
        compare(findChild(views[1], "name").x, 12 + 28 + 16)
    }

    function test_body_rows_follow_the_banner_and_the_hero_page() {
        const body = make(body_component, {})
        const slot = (name) => findChild(body, name)
        const shown = () => ["stale_banner_slot", "header_slot", "statistics_slot", "heroes_played_slot", "player_hero_slot"]
            .filter((name) => slot(name).visible)
        compare(shown(), ["header_slot", "statistics_slot", "heroes_played_slot"])
        compare(slot("header_slot").y, 0)
        compare(slot("statistics_slot").y, slot("header_slot").height + 24)

        TestHooks.set(PlayerState, "stale_error", UiErrorCode.NoConnection)
        compare(shown(), ["stale_banner_slot", "header_slot", "statistics_slot", "heroes_played_slot"])
        tryCompare(slot("header_slot"), "y", 56)
        compare(findChild(body, "stale_banner").text, "Données enregistrées lors de la dernière consultation — Connexion impossible")
        TestHooks.set(AppInfo, "language_index", 1)
        compare(findChild(body, "stale_banner").text, "Data saved the last time it was looked at — No connection")
        compare(slot("stale_banner_slot").height, 32)

        TestHooks.set(PlayerState, "player_hero_open", true)
        compare(shown(), ["stale_banner_slot", "player_hero_slot"])
        // The sections stay made, hidden: coming back shows them as they were.
        const header = slot("header_slot").item
        verify(header !== null)
        TestHooks.set(PlayerState, "player_hero_open", false)
        TestHooks.set(PlayerState, "stale_error", UiErrorCode.None)
        compare(shown(), ["header_slot", "statistics_slot", "heroes_played_slot"])
        compare(slot("header_slot").item, header)
        // The heroes played take the height left.
        const heroes = slot("heroes_played_slot")
        tryCompare(heroes, "y", slot("statistics_slot").y + slot("statistics_slot").height + 24)
        compare(heroes.y + heroes.height, 700)
    }
}

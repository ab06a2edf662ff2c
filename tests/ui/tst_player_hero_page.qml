import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals
import Zendrift.Profile

TestCase {
    id: test_case

    name: "PlayerHeroPage"
    when: windowShown
    visible: true
    width: 1300
    height: 900

    Component { id: page_component; PlayerHeroPage { width: 1104; height: 700 } }

    SignalSpy { id: retry_spy; target: PlayerState; signalName: "retry_player_hero" }
    SignalSpy { id: back_spy; target: PlayerState; signalName: "back_to_profile" }
    SignalSpy { id: open_spy; target: PlayerState; signalName: "open_player" }

    function init() {
        retry_spy.clear()
        back_spy.clear()
        open_spy.clear()
        TestHooks.set(PlayerState, "current_profile", { account_text: "1001", name: "Aster Vale" })
        TestHooks.set(PlayerState, "player_hero", { hero_name: "Korrin", matches_text: "42", win_rate_text: "57,1 %",
                                                    kda_text: "3,25", win_fraction: 0.571 })
    }

    function cleanup() {
        TestHooks.set(PlayerState, "player_hero_state", LoadState.NothingRequested)
        TestHooks.set(PlayerState, "player_hero_error", UiErrorCode.None)
        TestHooks.set(PlayerState, "player_hero_ladder", [])
        TestHooks.set(PlayerState, "player_hero", {})
        TestHooks.set(PlayerState, "current_profile", {})
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make(properties) {
        const page = createTemporaryObject(page_component, test_case, properties || {})
        TestHooks.frame_shown(page)
        return page
    }

    function ladder_rows(count) {
        const rows = []
        for (let i = 0; i < count; ++i) {
            rows.push({ position: String(i + 1), avatar: "", account_id: String(2000 + i), name: "Friend " + i,
                        initial: "F", matches: "12", win_rate: "50 %", kda: "2,00", win_ratio: 0.5, is_me: i === 0 })
        }
        return rows
    }

    function slot_active(page, name) {
        const slot = findChild(page, name)
        return slot !== null && slot.active
    }

    function test_the_load_state_chooses_the_block_data() {
        return [
            { tag: "nothing requested", state: LoadState.NothingRequested, shown: [] },
            { tag: "loading", state: LoadState.Loading, shown: ["loading_block_slot"] },
            { tag: "loaded", state: LoadState.Loaded, shown: ["content_block_slot"] },
            { tag: "failed", state: LoadState.Failed, shown: ["error_block_slot"] },
            { tag: "no state", state: 7, shown: [] },
        ]
    }

    function test_the_load_state_chooses_the_block(data) {
        TestHooks.set(PlayerState, "player_hero_state", data.state)
        const page = make({})
        const shown = () => ["loading_block_slot", "error_block_slot", "content_block_slot"].filter(
            name => slot_active(page, name))
        // The skeleton is made once the interface thread hears that a frame
        // holding the page was shown: after the swap make waited for.
        tryVerify(() => String(shown()) === String(data.shown), 5000, "the state's view")
        // The header shows in every state.
        compare(findChild(page, "hero_name").text, "Korrin")
        const area = findChild(page, "block_area")
        compare(area.y, findChild(page, "player_hero_header").height + 16)
        compare(area.height, 700 - area.y)
    }

    function test_the_loading_block_fills_the_area_width_and_is_centred() {
        TestHooks.set(PlayerState, "player_hero_state", LoadState.Loading)
        const page = make({ width: 900 })
        tryVerify(() => findChild(page, "loading_block") !== null, 5000, "the skeleton comes after the first frame")
        const block = findChild(page, "loading_block")
        const area = findChild(page, "block_area")
        const slot = findChild(page, "loading_block_slot")
        compare([slot.x, block.width, block.height], [0, 900, 344])
        compare(slot.y, (area.height - 344) / 2)
    }

    function test_the_error_block_retries_and_follows_its_code() {
        TestHooks.set(PlayerState, "player_hero_error", UiErrorCode.TooManyRequests)
        TestHooks.set(PlayerState, "player_hero_state", LoadState.Failed)
        const page = make({})
        const panel = findChild(page, "error_block")
        const slot = findChild(page, "error_block_slot")
        const area = findChild(page, "block_area")
        compare(slot.x, (area.width - panel.width) / 2)
        compare(slot.y, (area.height - panel.height) / 2)
        compare(panel.error_code, UiErrorCode.TooManyRequests)
        TestHooks.set(PlayerState, "player_hero_error", UiErrorCode.NoConnection)
        compare(findChild(panel, "title").text, "CONNEXION IMPOSSIBLE")
        mouseClick(findChild(panel, "retry_button"))
        compare(retry_spy.count, 1)
        // What the retry sets: the loading block in place of the panel.
        TestHooks.set(PlayerState, "player_hero_state", LoadState.Loading)
        compare(slot.active, false)
        tryVerify(() => findChild(page, "loading_block") !== null, 5000, "the skeleton comes after the first frame")
    }

    function test_the_subtitle_data() {
        return [
            { tag: "no career, a count", language: 0, name: "Aster Vale", hero: { has_last_played: false, last_played_count: 4, last_played_unit: RelativeTimeUnit.Days },
              subtitle: "Aster Vale" },
            { tag: "just now, French", language: 0, name: "Aster Vale", hero: { has_last_played: true, last_played_count: 0, last_played_unit: RelativeTimeUnit.Now },
              subtitle: "Aster Vale · joué à l'instant" },
            { tag: "just now, English", language: 1, name: "Aster Vale", hero: { has_last_played: true, last_played_count: 0, last_played_unit: RelativeTimeUnit.Now },
              subtitle: "Aster Vale · played just now" },
            { tag: "nameless, English, three days", language: 1, name: "", hero: { has_last_played: true, last_played_count: 3, last_played_unit: RelativeTimeUnit.Days },
              subtitle: "Player 1001 · played 3 d ago" },
            { tag: "a name with braces", language: 0, name: "{}<b>x</b>", hero: { has_last_played: true, last_played_count: 2, last_played_unit: RelativeTimeUnit.Hours },
              subtitle: "{}<b>x</b> · joué il y a 2 h" },
            { tag: "another language", language: 2, name: "", hero: { has_last_played: true, last_played_count: 5, last_played_unit: RelativeTimeUnit.Minutes },
              subtitle: "Joueur 1001 · joué il y a 5 min" },
        ]
    }

    function test_the_subtitle(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        TestHooks.set(PlayerState, "current_profile", { account_text: "1001", name: data.name })
        TestHooks.set(PlayerState, "player_hero", data.hero)
        const page = make({})
        const subtitle = findChild(page, "subtitle")
        compare(subtitle.text, data.subtitle)
        compare(subtitle.textFormat, Text.PlainText)
        compare(findChild(page, "hero_name").text, data.language === 1 ? "Unknown hero" : "Héros inconnu")
    }

    function test_the_header_row_data() {
        return [
            { tag: "French", language: 0, captions: ["MATCHS", "VICTOIRES", "KDA"] },
            { tag: "English", language: 1, captions: ["MATCHES", "WIN RATE", "KDA"] },
            { tag: "other", language: 2, captions: ["MATCHS", "VICTOIRES", "KDA"] },
        ]
    }

    function test_the_header_row(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const page = make({})
        const tiles = ["matches_tile", "win_rate_tile", "kda_tile"].map(name => findChild(page, name))
        compare(tiles.map(tile => findChild(tile, "caption").text), data.captions)
        compare(tiles.map(tile => findChild(tile, "value_box").text), ["42", "57,1 %", "3,25"])
        const header = findChild(page, "player_hero_header")
        const back = findChild(page, "back_button")
        const icon = findChild(page, "hero_icon")
        compare([back.x, back.width, back.height], [0, 36, 36])
        compare([icon.x, icon.width, icon.height], [48, 40, 40])
        compare(back.y, (header.height - 36) / 2)
        compare(icon.y, (header.height - 40) / 2)
        // The tiles stand at the right end at their own widths, 12 px apart.
        compare(tiles[2].x + tiles[2].width, 1104)
        compare(tiles[2].x, tiles[1].x + tiles[1].width + 12)
        for (const tile of tiles) {
            compare(tile.width, tile.preferred_width)
            compare(tile.height, header.height)
        }
        compare(back.label, data.language === 1 ? "Back to the profile" : "Retour au profil")
        mouseClick(back)
        compare(back_spy.count, 1)
    }

    function test_a_narrow_header_keeps_the_button_and_the_icon() {
        TestHooks.set(PlayerState, "player_hero", { hero_name: "A hero with a very long name indeed, longer than the row",
                                                    matches_text: "1 234", win_rate_text: "57,1 %", kda_text: "3,25" })
        const page = make({ width: 420 })
        compare(findChild(page, "back_button").width, 36)
        compare(findChild(page, "hero_icon").width, 40)
        compare(findChild(page, "header_spacer").width, 0)
        verify(findChild(page, "hero_name").truncated)
    }
}

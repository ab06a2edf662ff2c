import QtQuick
import QtQuick.Layouts
import QtTest
import Zendrift.Common
import Zendrift.Globals
import Zendrift.Profile

TestCase {
    id: test_case

    name: "PlayerHeroContent"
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
        TestHooks.set(PlayerState, "player_hero_items", [])
        TestHooks.set(PlayerState, "player_hero_builds", [])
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

    function test_the_column_width_chooses_the_arrangement_data() {
        return [
            { tag: "960 is wide", width: 960, wide: true },
            { tag: "959.5 is narrow", width: 959.5, wide: false },
            { tag: "the widest column", width: 1180, wide: true },
            { tag: "a small window", width: 700, wide: false },
        ]
    }

    function test_the_column_width_chooses_the_arrangement(data) {
        TestHooks.set(PlayerState, "player_hero_ladder", ladder_rows(3))
        TestHooks.set(PlayerState, "player_hero_state", LoadState.Loaded)
        const page = make({ width: data.width })
        compare(slot_active(page, "wide_slot"), data.wide)
        for (const name of ["narrow_ladder_slot", "narrow_items_slot", "narrow_builds_slot"])
            compare(slot_active(page, name), !data.wide, name)
        // The ladder shows in either arrangement, as wide as its column.
        const ladder = findChild(page, "ladder")
        verify(ladder !== null)
        const right = findChild(page, "right_column")
        compare(ladder.width, data.wide ? right.width : page.width - 10)
        if (data.wide) {
            const items = findChild(page, "wide_items")
            compare(right.x, items.width + 24)
            compare(items.width, Math.ceil(items.implicitWidth))
        }
        // Crossing the threshold swaps the arrangements at once.
        page.width = data.wide ? 959 : 960
        compare(slot_active(page, "wide_slot"), !data.wide)
        compare(slot_active(page, "narrow_items_slot"), data.wide)
    }

    function test_the_ladder_needs_two_rows_data() {
        return [
            { tag: "narrow, none", width: 900, rows: 0 },
            { tag: "narrow, one", width: 900, rows: 1 },
            { tag: "narrow, two", width: 900, rows: 2 },
            { tag: "wide, one", width: 1104, rows: 1 },
            { tag: "wide, two", width: 1104, rows: 2 },
        ]
    }

    function test_the_ladder_needs_two_rows(data) {
        TestHooks.set(PlayerState, "player_hero_ladder", ladder_rows(data.rows))
        TestHooks.set(PlayerState, "player_hero_state", LoadState.Loaded)
        const page = make({ width: data.width })
        const ladder = findChild(page, "ladder")
        compare(ladder !== null, data.rows >= 2)
        if (data.width < 960) {
            const items = findChild(page, "narrow_items_slot")
            compare(items.y, ladder ? ladder.height + 16 : 0)
            compare(findChild(page, "narrow_builds_slot").y, items.y + items.height + 16)
        } else {
            const builds = findChild(page, "wide_builds")
            compare(builds.y, ladder ? ladder.height + 16 : 0)
        }
        // A second row arriving inserts the ladder above the rest.
        TestHooks.set(PlayerState, "player_hero_ladder", ladder_rows(2))
        verify(findChild(page, "ladder") !== null)
        compare(findChild(page, "ladder").rows.rowCount(), 2)
    }

    function test_the_per_minute_tiles_come_with_the_career() {
        TestHooks.set(PlayerState, "player_hero_state", LoadState.Loaded)
        const page = make({ width: 900 })
        compare(findChild(page, "per_minute_slot").active, false)
        compare(findChild(page, "narrow_items_slot").y, 0)
        TestHooks.set(PlayerState, "player_hero", { has_last_played: true, souls_per_min_text: "1 312",
                                                    damage_per_min_text: "1 486", accuracy_text: "67,3 %" })
        const tiles = ["souls_tile", "damage_tile", "accuracy_tile"].map(name => findChild(page, name))
        compare(tiles.map(tile => findChild(tile, "value_box").text), ["1 312", "1 486", "67,3 %"])
        compare(tiles.map(tile => findChild(tile, "caption").text), ["ÂMES / MIN", "DÉGÂTS / MIN", "PRÉCISION"])
        compare(tiles[0].x, 0)
        compare(tiles[1].x, tiles[0].width + 24)
        compare(tiles[2].x, tiles[1].x + tiles[1].width + 24)
        compare(findChild(page, "per_minute_slot").height, 28)
        tryCompare(findChild(page, "narrow_items_slot"), "y", 28 + 16)
        TestHooks.set(AppInfo, "language_index", 1)
        compare(tiles.map(tile => findChild(tile, "caption").text), ["SOULS / MIN", "DAMAGE / MIN", "ACCURACY"])
        TestHooks.set(PlayerState, "player_hero", { has_last_played: false })
        compare(findChild(page, "per_minute_slot").active, false)
        tryCompare(findChild(page, "narrow_items_slot"), "y", 0)
    }

    function test_a_ladder_click_opens_that_player_and_the_page_player_is_inert() {
        TestHooks.set(PlayerState, "player_hero_ladder", ladder_rows(3))
        TestHooks.set(PlayerState, "player_hero_state", LoadState.Loaded)
        const page = make({ width: 1104 })
        const rows = findChild(page, "ladder").row_items
        mouseClick(findChild(rows[0], "touch"))
        compare(open_spy.count, 0)
        mouseClick(findChild(rows[2], "kda"))
        compare(open_spy.count, 1)
        compare(open_spy.signalArguments[0][0], "2002")
    }

    function test_the_wide_builds_keep_their_minimum_width_beside_wide_items() {
        const cards = []
        for (let i = 0; i < 9; ++i)
            cards.push({ name: "Mystic Burst", matches_text: "12", matches: 12, win_rate_text: "55,0 %", win_fraction: 0.55 })
        TestHooks.set(PlayerState, "player_hero_items", [{ price_text: "800", tier: 1, items: cards }])
        TestHooks.set(PlayerState, "player_hero_builds", [{ name: "Tank", matches_text: "12", matches: 12, players_text: "3",
                                                            win_rate_text: "50,0 %", win_fraction: 0.5 }])
        TestHooks.set(PlayerState, "player_hero_state", LoadState.Loaded)
        const page = make({ width: 1024 })
        verify(slot_active(page, "wide_slot"))
        const items = findChild(page, "wide_items")
        const builds = findChild(page, "wide_builds")
        const minimum = findChild(page, "played_builds_section").Layout.minimumWidth
        verify(minimum > 0)
        compare(builds.minimum_width, minimum)
        // Nine cards would leave the builds less: the items give way.
        verify(items.preferred_width + 24 + minimum > findChild(page, "wide_slot").width)
        compare(builds.width, minimum)
        compare(items.width + 24 + builds.width, findChild(page, "wide_slot").width)
    }

    function test_the_empty_items_and_builds_texts_data() {
        return [
            { tag: "French", language: 0, items: "Aucun achat d'objet n'est connu pour ce héros.",
              builds: "Ce joueur n'a lancé aucun match avec un build communautaire sur ce héros." },
            { tag: "English", language: 1, items: "No item purchase is known for this hero.",
              builds: "This player started no match with a community build on this hero." },
        ]
    }

    function test_the_empty_items_and_builds_texts(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        TestHooks.set(PlayerState, "player_hero_state", LoadState.Loaded)
        const page = make({ width: 200 })
        const items = findChild(page, "items_empty")
        compare(items.text, data.items)
        compare(findChild(page, "builds_empty").text, data.builds)
        // Wrapped at the width it is given: taller than one line.
        compare(items.width, 190)
        verify(items.height > items.font.pixelSize * 2)
        compare(findChild(page, "narrow_items_slot").height, items.height)
    }

    function test_long_content_scrolls_beside_its_thumb() {
        TestHooks.set(PlayerState, "player_hero_ladder", ladder_rows(20))
        TestHooks.set(PlayerState, "player_hero_state", LoadState.Loaded)
        const page = make({ width: 900, height: 500 })
        const scroll = findChild(page, "scroll_area")
        compare(scroll.width, 890)
        verify(scroll.contentHeight > scroll.height)
        const thumb = findChild(page, "thumb")
        verify(thumb !== null)
        compare(findChild(page, "scroll_thumb").x, 894)
        // A new load starts back at the top.
        scroll.contentY = 200
        TestHooks.set(PlayerState, "player_hero_state", LoadState.Loading)
        TestHooks.set(PlayerState, "player_hero_state", LoadState.Loaded)
        compare(findChild(page, "scroll_area").contentY, 0)
    }
}

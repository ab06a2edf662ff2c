import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals
import Zendrift.Heroes

TestCase {
    id: test_case

    name: "HeroPage"
    when: windowShown
    visible: true
    width: 1300
    height: 900

    Component { id: slot_component; HeroPageSlot { width: 1180; height: 700 } }
    Component { id: column_component; MatchupColumn { width: 300 } }
    Component { id: search_component; HeroSearchField { width: 400 } }
    Component { id: rank_component; RankBracketSelector {} }

    SignalSpy { id: back_spy; target: HeroesState; signalName: "back_to_hero_list" }
    SignalSpy { id: open_spy; target: HeroesState; signalName: "open_hero" }
    SignalSpy { id: retry_spy; target: HeroesState; signalName: "retry_hero_page" }
    SignalSpy { id: edited_spy; target: HeroesState; signalName: "hero_search_edited" }
    SignalSpy { id: filter_spy; target: HeroesState; signalName: "meta_filter_changed" }

    function matchup(id, name, ratio) {
        return { icon: "", hero_id_text: id, name: name, win_rate_text: "—", win_fraction: ratio }
    }

    function ladder_entry(rank) {
        return { position: String(rank), avatar: "", account_id: String(1000 + rank), name: "P" + rank,
                 initial: "P", matches: "12", win_rate: "50 %", kda: "2,00", win_ratio: 0.5, is_me: rank === 1 }
    }

    function init() {
        for (const spy of [back_spy, open_spy, retry_spy, edited_spy, filter_spy])
            spy.clear()
    }

    function cleanup() {
        TestHooks.set(HeroesState, "hero_page_state", LoadState.NothingRequested)
        TestHooks.set(HeroesState, "strong_against_rows", [])
        TestHooks.set(HeroesState, "hero_ladder", [])
        TestHooks.set(HeroesState, "hero_builds", [])
        TestHooks.set(HeroesState, "hero_item_tiers", [])
        TestHooks.set(HeroesState, "hero_search_text", "")
        TestHooks.set(HeroesState, "rank_brackets", [])
        TestHooks.set(HeroesState, "rank_bracket_index", 0)
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make_slot(state) {
        TestHooks.set(HeroesState, "hero_page_state", state)
        const slot = createTemporaryObject(slot_component, test_case)
        TestHooks.frame_shown(slot)
        return slot
    }

    function test_the_body_follows_the_page_state_data() {
        return [
            { tag: "nothing requested", state: LoadState.NothingRequested, views: [] },
            { tag: "loading", state: LoadState.Loading, views: ["loading_slot"] },
            { tag: "loaded", state: LoadState.Loaded, views: ["body_slot"] },
            { tag: "failed", state: LoadState.Failed, views: ["error_slot"] },
        ]
    }

    function test_the_body_follows_the_page_state(data) {
        const slot = make_slot(data.state)
        const shown = () => ["loading_slot", "error_slot", "body_slot"].filter((name) => findChild(slot, name).item !== null)
        // The skeleton is made once the interface thread hears that a frame
        // holding the page was shown: after the swap make_slot waited for.
        tryVerify(() => String(shown()) === String(data.views), 5000, "the state's view")
        verify(findChild(slot, "hero_header").visible)
        if (data.state === LoadState.Loading) {
            // Ten bars over the whole width of the body.
            const skeleton = findChild(slot, "loading_slot").item
            compare([skeleton.bar_count, skeleton.width], [10, 1180])
        }
    }

    function test_header_places_its_cells_and_goes_back() {
        TestHooks.set(HeroesState, "hero", { icon: "", id: "7", name: "<i>Haze</i>", win_rate: "51,2 %",
                                             pick_rate: "9,0 %", ban_rate: "—", matches: "12 000",
                                             win_ratio: 0.512, pick_ratio: 0.09 })
        const slot = make_slot(LoadState.Failed)
        const header = findChild(slot, "hero_header")
        const name = findChild(header, "hero_name")
        compare([name.text, name.textFormat], ["<i>Haze</i>", Text.PlainText])
        compare(findChild(header, "hero_icon").x, 36 + 12)
        compare(name.x, 36 + 12 + 40 + 12)
        const matches = findChild(header, "matches_tile")
        compare(matches.x + matches.width, 1180)
        compare(findChild(matches, "value_box").text, "12 000")
        mouseClick(findChild(header, "back_button"))
        compare(back_spy.count, 1)
        mouseClick(findChild(findChild(slot, "error_slot").item, "retry_button"))
        compare(retry_spy.count, 1)
    }

    function test_ladder_from_two_rows_and_the_empty_notes() {
        const slot = make_slot(LoadState.Loaded)
        const body = findChild(slot, "body_slot").item
        compare(findChild(body, "ladder_slot").item, null)
        compare(findChild(findChild(body, "items_slot").item, "explanation"), null)
        compare(findChild(body, "items_slot").item.text, "Pas assez de matchs dans cette tranche pour classer les objets.")
        compare(findChild(body, "builds_empty_slot").item.text, "Aucun build communautaire n'a été assez joué dans cette tranche.")
        TestHooks.set(HeroesState, "hero_ladder", [ladder_entry(1)])
        compare(findChild(body, "ladder_slot").item, null)
        TestHooks.set(HeroesState, "hero_ladder", [ladder_entry(1), ladder_entry(2)])
        verify(findChild(body, "ladder_slot").item !== null)
        compare(findChild(body, "ladder_slot").item.all_rows_clickable, true)
        tryCompare(findChild(body, "builds_empty_slot"), "y", findChild(body, "ladder_slot").height + 16)
        verify(findChild(body, "ladder_slot").height > 64)
    }

    function hero_build(name) {
        return { name: name, matches_text: "1", matches: 1, players_text: "3", win_rate_text: "55,0 %",
                 win_fraction: 0.55, preview_icons: [] }
    }

    function test_builds_under_a_ladder_come_after_the_first_frame_data() {
        return [
            { tag: "no ladder", friends: 0, at_once: true },
            { tag: "one friend", friends: 1, at_once: true },
            { tag: "two friends", friends: 2, at_once: false },
        ]
    }

    function test_builds_under_a_ladder_come_after_the_first_frame(data) {
        const ladder = []
        for (let rank = 1; rank <= data.friends; ++rank)
            ladder.push(ladder_entry(rank))
        TestHooks.set(HeroesState, "hero_ladder", ladder)
        TestHooks.set(HeroesState, "hero_builds", [hero_build("A"), hero_build("B")])
        TestHooks.set(HeroesState, "hero_page_state", LoadState.Loaded)
        const slot = createTemporaryObject(slot_component, test_case)
        const body = findChild(slot, "body_slot").item
        const builds = findChild(body, "builds_slot")
        compare(builds.item !== null, data.at_once)
        tryVerify(() => builds.item !== null)
        compare(findChild(builds.item, "notched_label").text, "2")
        if (data.friends >= 2)
            tryCompare(builds, "y", findChild(body, "ladder_slot").height + 16)
    }

    function test_a_matchup_rate_is_coloured_by_its_side_of_one_half_data() {
        return [
            { tag: "exactly one half", ratio: 0.5, night: false, colour: "#16130F" },
            { tag: "just above", ratio: 0.5001, night: false, colour: "#0E5233" },
            { tag: "just below", ratio: 0.4999, night: false, colour: "#8C2118" },
            { tag: "above at night", ratio: 0.7, night: true, colour: "#7FE3B4" },
            { tag: "below at night", ratio: 0.3, night: true, colour: "#FFA391" },
        ]
    }

    function test_a_matchup_rate_is_coloured_by_its_side_of_one_half(data) {
        TestHooks.set(Theme, "is_night", data.night)
        const rows = TestHooks.rows(HeroesState, "strong_against_rows", [matchup("3", "Haze", data.ratio)])
        const column = createTemporaryObject(column_component, test_case, { heading: "FORT CONTRE", rows: rows })
        const rate = findChild(column, "win_rate")
        verify(Qt.colorEqual(rate.color, data.colour), String(rate.color))
    }

    function test_a_matchup_column_lists_its_rows_or_its_note() {
        const rows = TestHooks.rows(HeroesState, "strong_against_rows",
                                    [matchup("3", "Haze", 0.6), matchup("4", "<b>Infernus</b>", 0.4)])
        const column = createTemporaryObject(column_component, test_case, { heading: "FORT CONTRE", rows: rows })
        const heading = findChild(column, "heading")
        compare(column.implicitHeight, heading.height + 2 * 36 + 2 * 4)
        compare(findChild(column, "note_slot").item, null)
        mouseClick(findChild(column, "touch"))
        compare(open_spy.signalArguments[0][0], "3")
        column.rows = TestHooks.rows(HeroesState, "strong_against_rows", [])
        compare(findChild(column, "note_slot").item.text, "Pas assez de matchs dans cette tranche.")
        TestHooks.set(AppInfo, "language_index", 1)
        compare(findChild(column, "note_slot").item.text, "Not enough matches in this bracket.")
    }

    function test_the_search_field_keeps_its_text_in_the_global() {
        TestHooks.set(HeroesState, "hero_search_text", "ab")
        const field = createTemporaryObject(search_component, test_case)
        const input = findChild(field, "input")
        compare([input.text, field.height], ["ab", 36])
        input.forceActiveFocus()
        keyClick(Qt.Key_C)
        compare(HeroesState.hero_search_text, "abc")
        compare(edited_spy.count, 1)
        compare(edited_spy.signalArguments[0][0], "abc")
        // A field made again shows the text typed into the one before.
        field.destroy()
        const again = createTemporaryObject(search_component, test_case)
        compare(findChild(again, "input").text, "abc")
        // The application clearing the text empties the field.
        TestHooks.set(HeroesState, "hero_search_text", "")
        compare(findChild(again, "input").text, "")
        compare(findChild(again, "placeholder").text, "Chercher un héros")
    }

    function test_the_rank_selector_has_all_ranks_then_four_brackets() {
        TestHooks.set(HeroesState, "rank_brackets", ["Initié – Éclaireur", "Arcaniste – Ritualiste"])
        const selector = createTemporaryObject(rank_component, test_case)
        compare(selector.options, ["Tous les rangs", "Initié – Éclaireur", "Arcaniste – Ritualiste", "", ""])
        TestHooks.set(AppInfo, "language_index", 1)
        compare(selector.options[0], "All ranks")
        mouseClick(findChild(selector, "segment_2"))
        compare(HeroesState.rank_bracket_index, 2)
        compare(filter_spy.count, 1)
        // The chosen bracket again changes nothing.
        mouseClick(findChild(selector, "segment_2"))
        compare(filter_spy.count, 1)
    }
}

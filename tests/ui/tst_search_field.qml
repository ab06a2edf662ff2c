import QtQuick
import QtTest
import Zendrift.Profile
import Zendrift.Globals

TestCase {
    id: test_case

    name: "SearchField"
    when: windowShown
    visible: true
    width: 600
    height: 400

    Component {
        id: field_component

        SearchField {
            width: 500
        }
    }

    SignalSpy { id: edited_spy; target: PlayerState; signalName: "search_edited" }
    SignalSpy { id: submitted_spy; target: PlayerState; signalName: "search_submitted" }

    function init() {
        edited_spy.clear()
        submitted_spy.clear()
    }

    function cleanup() {
        TestHooks.set(PlayerState, "search_error", UiErrorCode.None)
        TestHooks.set(PlayerState, "search_no_match", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function parts(field) {
        return {
            input: findChild(field, "input"),
            placeholder: findChild(field, "placeholder"),
            notice: findChild(field, "search_error_notice").item,
            hint: findChild(field, "search_no_match_hint").item,
        }
    }

    function top_of(item, field) {
        return item.mapToItem(field, 0, 0).y
    }

    function test_typing_and_enter_reach_the_player_search() {
        const field = createTemporaryObject(field_component, test_case)
        mouseClick(parts(field).input)
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_B)
        compare(edited_spy.count, 2)
        compare(edited_spy.signalArguments[0][0], "a")
        compare(edited_spy.signalArguments[1][0], "ab")
        keyClick(Qt.Key_Enter)
        compare(submitted_spy.count, 1)
        compare(submitted_spy.signalArguments[0][0], "ab")
        // The typed text stays after Enter.
        compare(parts(field).input.text, "ab")
    }

    function test_alone_the_input_is_36_px_high() {
        const field = createTemporaryObject(field_component, test_case)
        compare(field.implicitHeight, 36)
        const p = parts(field)
        compare(p.notice, null)
        compare(p.hint, null)
    }

    function test_notice_and_hint_stack_under_the_input_data() {
        return [
            { tag: "error only", error: UiErrorCode.NoConnection, no_match: false },
            { tag: "no match only", error: UiErrorCode.None, no_match: true },
            { tag: "both", error: UiErrorCode.SearchTooShort, no_match: true },
        ]
    }

    function test_notice_and_hint_stack_under_the_input(data) {
        const field = createTemporaryObject(field_component, test_case)
        TestHooks.set(PlayerState, "search_error", data.error)
        TestHooks.set(PlayerState, "search_no_match", data.no_match)
        TestHooks.frame_shown(field)
        const p = parts(field)
        compare(p.notice !== null, data.error !== UiErrorCode.None)
        compare(p.hint !== null, data.no_match)
        let y = 36 + 8
        if (p.notice) {
            compare(p.notice.code, data.error)
            compare(top_of(p.notice, field), y)
            compare(p.notice.width, 500)
            y += p.notice.height + 8
        }
        if (p.hint) {
            compare(top_of(p.hint, field), y)
            compare(p.hint.width, 500)
            y += p.hint.height + 8
        }
        compare(field.implicitHeight, y - 8)
    }

    function test_clearing_both_removes_both() {
        const field = createTemporaryObject(field_component, test_case)
        TestHooks.set(PlayerState, "search_error", UiErrorCode.NotFound)
        TestHooks.set(PlayerState, "search_no_match", true)
        TestHooks.frame_shown(field)
        verify(field.implicitHeight > 36)
        TestHooks.set(PlayerState, "search_error", UiErrorCode.None)
        TestHooks.set(PlayerState, "search_no_match", false)
        TestHooks.frame_shown(field)
        const p = parts(field)
        compare(p.notice, null)
        compare(p.hint, null)
        compare(field.implicitHeight, 36)
    }

    function test_texts_follow_the_language_data() {
        return [
            { tag: "0", index: 0, placeholder: "SteamID64, identifiant de compte, URL de profil Steam ou pseudo",
              hint: "Aucun joueur actif ne porte ce pseudo. Essaie son SteamID ou l'adresse de son profil." },
            { tag: "1", index: 1, placeholder: "SteamID64, account identifier, Steam profile URL or name",
              hint: "No active player goes by that name. Try their SteamID or the address of their profile." },
            { tag: "2", index: 2, placeholder: "SteamID64, identifiant de compte, URL de profil Steam ou pseudo",
              hint: "Aucun joueur actif ne porte ce pseudo. Essaie son SteamID ou l'adresse de son profil." },
        ]
    }

    function test_texts_follow_the_language(data) {
        const field = createTemporaryObject(field_component, test_case)
        TestHooks.set(PlayerState, "search_no_match", true)
        TestHooks.set(AppInfo, "language_index", data.index)
        const p = parts(field)
        compare(p.placeholder.text, data.placeholder)
        compare(p.hint.text, data.hint)
    }

    function test_a_hint_wider_than_the_field_is_elided() {
        const field = createTemporaryObject(field_component, test_case, { width: 200 })
        TestHooks.set(PlayerState, "search_no_match", true)
        const hint = parts(field).hint
        verify(hint.truncated)
        compare(hint.lineCount, 1)
        compare(hint.font.family, "Hanken Grotesk")
    }
}

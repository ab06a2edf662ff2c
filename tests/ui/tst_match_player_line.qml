import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals
import Zendrift.History

TestCase {
    id: test_case

    name: "MatchPlayerLine"
    when: windowShown
    visible: true
    width: 1200
    height: 200

    Component { id: line_component; MatchPlayerLine {} }

    SignalSpy { id: open_spy; target: MatchDetailState; signalName: "open_player" }

    function init() {
        open_spy.clear()
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", true)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function player(fields) {
        return Object.assign({ account_text: "1001", name: "Aster Vale", hero_name: "Vesper", hero_icon: "",
                               level_text: "31", kda_text: "7 / 2 / 11", souls_text: "31 482", items: null,
                               viewed_player: false }, fields)
    }

    function make(fields) {
        const line = createTemporaryObject(line_component, test_case, { x: 0, y: 50, width: 1000, player: player(fields) })
        TestHooks.frame_shown(line)
        return line
    }

    function expect_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function test_the_viewed_player_is_marked_without_the_pointer_data() {
        return [
            { tag: "viewed, night", viewed: true, night: true, stripe: "#F1E6D0", tint: "#12F4E9D3" },
            { tag: "viewed, day", viewed: true, night: false, stripe: "#16130F", tint: "#80F4E9D3" },
            { tag: "another player", viewed: false, night: true, stripe: "transparent", tint: "transparent" },
        ]
    }

    function test_the_viewed_player_is_marked_without_the_pointer(data) {
        TestHooks.set(Theme, "is_night", data.night)
        const line = make({ viewed_player: data.viewed })
        const stripe = findChild(line, "viewed_stripe")
        compare(stripe.x, 0)
        compare(stripe.width, 4)
        compare(stripe.height, 44)
        expect_colour(stripe.color, data.stripe, "stripe")
        tryVerify(() => Qt.colorEqual(findChild(line, "tint").color, data.tint), 5000, "tint")
    }

    function test_pointer_over_the_viewed_line_keeps_its_tint_and_pressing_deepens_it() {
        const line = make({ viewed_player: true })
        const tint = findChild(line, "tint")
        mouseMove(line, 500, 22)
        // Checks that the hover does not change the mark's tint within a bound
        // longer than its transition.
        wait(200)
        expect_colour(tint.color, "#12F4E9D3", "hovered")
        mousePress(line, 500, 22)
        tryVerify(() => Qt.colorEqual(tint.color, "#21F4E9D3"), 5000, "pressed")
        mouseRelease(line, 500, 22)
        mouseMove(test_case, 5, 5)
        tryVerify(() => Qt.colorEqual(tint.color, "#12F4E9D3"), 5000, "back to the mark")
        expect_colour(findChild(line, "viewed_stripe").color, "#F1E6D0", "stripe stays")
    }

    function test_a_click_anywhere_opens_the_player_by_account_data() {
        return [
            { tag: "on the name", x: 80 },
            { tag: "on the items", x: 700 },
            { tag: "on the level", x: 530 },
        ]
    }

    function test_a_click_anywhere_opens_the_player_by_account(data) {
        const line = make({ account_text: "+2001" })
        mouseClick(line, data.x, 22)
        compare(open_spy.count, 1)
        compare(open_spy.signalArguments[0][0], "+2001")
    }

    function test_texts_with_their_fallbacks_as_plain_text_data() {
        return [
            { tag: "named", fields: {}, language: 0, name: "Aster Vale", hero: "Vesper" },
            { tag: "no name, French", fields: { name: "", hero_name: "" }, language: 0, name: "Joueur 1001", hero: "Héros inconnu" },
            { tag: "no name, English", fields: { name: "", hero_name: "" }, language: 1, name: "Player 1001", hero: "Unknown hero" },
            { tag: "markup", fields: { name: "<b>x</b>" }, language: 0, name: "<b>x</b>", hero: "Vesper" },
        ]
    }

    function test_texts_with_their_fallbacks_as_plain_text(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const line = make(data.fields)
        const name = findChild(line, "player_name")
        compare(name.text, data.name)
        compare(name.textFormat, Text.PlainText)
        compare(findChild(line, "hero_name").text, data.hero)
        compare(findChild(line, "kda").text, "7 / 2 / 11")
        compare(findChild(line, "souls").text, "31 482")
        compare(findChild(line, "level").text, "31")
    }

    function test_the_fixed_columns_sit_from_the_right_edge() {
        const line = make({})
        const right = (name) => { const item = findChild(line, name); return item.mapToItem(line, 0, 0).x }
        compare(right("kda"), 1000 - 720)
        compare(right("souls"), 1000 - 588)
        compare(right("level"), 1000 - 488)
        compare(right("items"), 1000 - 416)
        compare(findChild(line, "items").width, 404)
        compare(right("hero_icon"), 12)
        compare(findChild(line, "divider").y, 43)
    }
}

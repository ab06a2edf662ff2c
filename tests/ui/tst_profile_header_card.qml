import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals
import Zendrift.Profile

TestCase {
    id: test_case

    name: "ProfileHeaderCard"
    when: windowShown
    visible: true
    width: 1300
    height: 400

    Component { id: card_component; ProfileHeaderCard { width: 1180 } }

    SignalSpy { id: favourite_spy; target: PlayerState; signalName: "toggle_favourite" }
    SignalSpy { id: me_spy; target: PlayerState; signalName: "set_as_me" }
    SignalSpy { id: refresh_spy; target: PlayerState; signalName: "refresh_player" }

    function init() {
        favourite_spy.clear()
        me_spy.clear()
        refresh_spy.clear()
    }

    function cleanup() {
        TestHooks.set(PlayerState, "current_profile", { account_text: "", name: "", initial: "", rank_text: "",
                                                         is_favourite: false, is_me: false })
        TestHooks.set(PlayerState, "refreshing", false)
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make(profile) {
        TestHooks.set(PlayerState, "current_profile", profile)
        const card = createTemporaryObject(card_component, test_case)
        TestHooks.frame_shown(card)
        return card
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function test_texts_and_fallbacks_data() {
        return [
            { tag: "named fr", language: 0, profile: { account_text: "1234567", name: "Aster", rank_text: "Archon III" },
              name: "Aster", rank: "Archon III", account: "Compte Steam 1234567" },
            { tag: "no name fr", language: 0, profile: { account_text: "1234567", name: "", rank_text: "" },
              name: "Joueur 1234567", rank: "NON CLASSÉ", account: "Compte Steam 1234567" },
            { tag: "no name en", language: 1, profile: { account_text: "0", name: "", rank_text: "" },
              name: "Player 0", rank: "UNRANKED", account: "Steam account 0" },
            { tag: "other index reads French", language: 2, profile: { account_text: "7", name: "", rank_text: "" },
              name: "Joueur 7", rank: "NON CLASSÉ", account: "Compte Steam 7" },
            { tag: "markup stays text", language: 0, profile: { account_text: "9", name: "<b>x</b>", rank_text: "" },
              name: "<b>x</b>", rank: "NON CLASSÉ", account: "Compte Steam 9" },
        ]
    }

    function test_texts_and_fallbacks(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const card = make(data.profile)
        const name = findChild(card, "name")
        compare(name.text, data.name)
        compare(name.textFormat, Text.PlainText)
        compare(findChild(card, "rank_label").text, data.rank)
        compare(findChild(card, "account_line").text, data.account)
    }

    function test_the_card_stays_dark_and_its_actions_follow_the_name() {
        const card = make({ account_text: "1", name: "Ada" })
        for (const night of [false, true]) {
            TestHooks.set(Theme, "is_night", night)
            same_colour(findChild(card, "background").color, "#16130F", "background")
            same_colour(findChild(card, "name").color, "#F4E9D3", "name")
            same_colour(findChild(card, "account_line").color, "#C2B6A0", "account line")
            same_colour(findChild(card, "rank_label").color, "#5DB7DE", "rank label in the page accent")
        }
        // A short name leaves the three actions right after it, 8 apart.
        const name = findChild(card, "name")
        const star = findChild(card, "favourite_star")
        const own = findChild(card, "own_profile")
        const refresh = findChild(card, "refresh")
        compare(star.x, name.x + name.width + 8)
        compare(own.x, star.x + 36 + 8)
        compare(refresh.x, own.x + own.width + 8)
        compare([star.width, star.height, refresh.width, refresh.height], [36, 36, 36, 36])
        compare(own.height, 24)
        compare(findChild(card, "avatar").size, 88)
        compare(findChild(card, "rank_badge").size, 72)
        // The tallest column fixes the height: the rank column here.
        compare(card.implicitHeight, 48 + Math.max(88, card.identity_minimum_height, card.rank_minimum_height))
    }

    function test_a_long_name_is_cut_and_the_actions_stay_visible() {
        const card = make({ account_text: "1", name: "W".repeat(300) })
        const name = findChild(card, "name")
        verify(name.truncated)
        const refresh = findChild(card, "refresh")
        const right_edge = refresh.mapToItem(card, refresh.width, 0).x
        const rank_x = findChild(card, "rank_column").mapToItem(card, 0, 0).x
        verify(right_edge <= rank_x - 24 + 0.5, right_edge + " " + rank_x + " " + name.width + " " + findChild(card, "identity").width)
    }

    function test_star_states_data() {
        return [
            { tag: "not a favourite", favourite: false, label: "Ajouter aux favoris", icon: "icon_star.svg", tint: "#C2B6A0" },
            { tag: "favourite", favourite: true, label: "Retirer des favoris", icon: "icon_star_filled.svg", tint: "#70F8C1" },
        ]
    }

    function test_star_states(data) {
        const card = make({ account_text: "1", name: "Ada", is_favourite: data.favourite })
        const star = findChild(card, "favourite_star")
        compare(star.label, data.label)
        compare(star.Accessible.name, data.label)
        verify(String(star.icon.source).endsWith(data.icon), star.icon.source)
        same_colour(star.icon_colour, data.tint, "tint")
        mouseClick(star)
        compare(favourite_spy.count, 1)
        // The star changes only when the application says so.
        compare(star.checked, data.favourite)
    }

    function test_own_profile_button_data() {
        return [
            { tag: "not me fr", me: false, language: 0, text: "C'EST MOI", rest: "#C2B6A0", hovered: "#F4E9D3" },
            { tag: "me fr", me: true, language: 0, text: "MON PROFIL", rest: "#70F8C1", hovered: "#70F8C1" },
            { tag: "not me en", me: false, language: 1, text: "THAT'S ME", rest: "#C2B6A0", hovered: "#F4E9D3" },
            { tag: "me en", me: true, language: 1, text: "MY PROFILE", rest: "#70F8C1", hovered: "#70F8C1" },
        ]
    }

    function test_own_profile_button(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const card = make({ account_text: "1", name: "Ada", is_me: data.me })
        mouseMove(test_case, 1, 390)
        const own = findChild(card, "own_profile")
        const caption = findChild(own, "caption")
        compare(caption.text, data.text)
        compare(own.Accessible.name, data.text)
        compare(own.width, Math.ceil(caption.implicitWidth) + 24)
        same_colour(caption.color, data.rest, "at rest")
        mouseMove(own, own.width / 2, 12)
        tryVerify(() => Qt.colorEqual(caption.color, data.hovered))
        tryVerify(() => Qt.colorEqual(findChild(own, "frame").color, "#29231C"))
        mouseClick(own)
        compare(me_spy.count, 1)
        compare(caption.text, data.text)
    }

    function test_refresh_is_off_while_refreshing() {
        const card = make({ account_text: "4321", name: "Ada" })
        const refresh = findChild(card, "refresh")
        compare(refresh.label, "Actualiser (F5)")
        mouseClick(refresh)
        compare(refresh_spy.count, 1)

        TestHooks.set(PlayerState, "refreshing", true)
        verify(!refresh.enabled)
        same_colour(refresh.icon_colour, "#4DF4E9D3", "faint while off")
        compare(findChild(card, "account_line").text, "Actualisation\u2026")
        mouseClick(refresh)
        compare(refresh_spy.count, 1)
        // The star and the own-profile button stay usable.
        mouseClick(findChild(card, "favourite_star"))
        mouseClick(findChild(card, "own_profile"))
        compare([favourite_spy.count, me_spy.count], [1, 1])

        TestHooks.set(PlayerState, "refreshing", false)
        verify(refresh.enabled)
        compare(findChild(card, "account_line").text, "Compte Steam 4321")
        TestHooks.set(AppInfo, "language_index", 1)
        compare(refresh.label, "Refresh (F5)")
    }
}

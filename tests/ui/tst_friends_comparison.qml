import QtQuick
import QtTest
import Zendrift
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "FriendsComparison"
    when: windowShown
    visible: true
    width: 1500
    height: 900

    Component { id: host_component; Item {} }
    Component { id: comparison_component; FriendsComparison {} }
    Component { id: columns_component; ComparisonColumns {} }

    SignalSpy { id: back_spy; target: FriendsState; signalName: "back_to_ladder" }
    SignalSpy { id: compare_spy; target: FriendsState; signalName: "compare_ticked" }

    function init() {
        back_spy.clear()
        compare_spy.clear()
    }

    function cleanup() {
        TestHooks.set(FriendsState, "comparison_state", LoadState.NothingRequested)
        TestHooks.set(FriendsState, "comparison_error", UiErrorCode.None)
        TestHooks.set(FriendsState, "comparison_rows", [])
        TestHooks.set(AppInfo, "language_index", 0)
        TestHooks.set(Theme, "is_night", true)
    }

    function hero(name, text, best) {
        return { icon: "", hero_id: 1, hero_name: name, text: text, best: best }
    }

    function player(fields) {
        const row = {
            account_id_text: "1002", player_name: "Alice", name_initial: "A", avatar: "", rank_name: "Oracle 3",
            rank_image: "", win_rate_text: "55,0 %", matches_text: "120", kda_text: "2,31", kda_detail: "6,1 / 4,0 / 3,2",
            best_rank: false, best_win_rate: false, best_matches: false, best_kda: false,
            favourite_heroes: [hero("Haze", "60,0 % · 10", false)], common_heroes: []
        }
        for (const key in fields)
            row[key] = fields[key]
        return row
    }

    function make_columns(rows, w, h) {
        TestHooks.set(FriendsState, "comparison_rows", rows)
        const host = createTemporaryObject(host_component, test_case, { width: w, height: h })
        const view = columns_component.createObject(host, { width: w, height: h })
        TestHooks.frame_shown(view)
        tryVerify(() => findChild(view, "cards").count === rows.length)
        // One turn of the event loop: the cards made last are laid out.
        wait(0)
        return view
    }

    function cards_of(view) {
        const repeater = findChild(view, "cards")
        const shown = []
        for (let i = 0; i < repeater.count; ++i)
            shown.push(repeater.itemAt(i))
        return shown
    }

    function test_the_space_left_goes_to_the_columns_in_equal_parts_data() {
        return [
            { tag: "two", names: ["Al", "A much longer player name"] },
            { tag: "three", names: ["Bo", "Carla", "Dominique-Alexandre"] },
            { tag: "four alike", names: ["Al", "Al", "Al", "Al"] },
        ]
    }

    function test_the_space_left_goes_to_the_columns_in_equal_parts(data) {
        const rows = data.names.map((name) => player({ player_name: name }))
        const view = make_columns(rows, 1116, 600)
        const cards = cards_of(view)
        const area = findChild(view, "scroll_area")
        compare(area.width, 1116 - 10)
        const extra = cards[0].width - cards[0].preferred_width
        verify(extra > 0)
        for (let i = 0; i < cards.length; ++i) {
            fuzzyCompare(cards[i].width - cards[i].preferred_width, extra, 0.01, "column " + i)
            if (i > 0)
                fuzzyCompare(cards[i].x, cards[i - 1].x + cards[i - 1].width + 24, 0.01, "gap before " + i)
        }
        fuzzyCompare(cards[cards.length - 1].x + cards[cards.length - 1].width, area.width, 0.01)
        // Equal names, equal preferred widths: equal columns.
        if (data.tag === "four alike")
            verify(cards.every((card) => Math.abs(card.width - cards[0].width) < 0.01))
    }

    function test_share_widths_keeps_every_column_within_its_bounds_data() {
        return [
            { tag: "grow equally", minimums: [10, 10], preferreds: [100, 200], maximums: [Infinity, Infinity], available: 400, widths: [150, 250] },
            { tag: "shrink equally", minimums: [10, 10], preferreds: [100, 200], maximums: [Infinity, Infinity], available: 200, widths: [50, 150] },
            { tag: "a maximum passes its share on", minimums: [0, 0], preferreds: [100, 100], maximums: [120, Infinity], available: 400, widths: [120, 280] },
            { tag: "a minimum passes its cut on", minimums: [90, 0], preferreds: [100, 200], maximums: [Infinity, Infinity], available: 200, widths: [90, 110] },
            { tag: "below every minimum", minimums: [90, 80], preferreds: [100, 200], maximums: [Infinity, Infinity], available: 100, widths: [90, 80] },
        ]
    }

    function test_share_widths_keeps_every_column_within_its_bounds(data) {
        const view = make_columns([], 400, 300)
        compare(view.share_widths(data.minimums, data.preferreds, data.maximums, data.available), data.widths)
    }

    function test_columns_whose_minimums_do_not_fit_keep_them_and_pan_sideways() {
        const rows = [player({}), player({}), player({}), player({})]
        const view = make_columns(rows, 300, 600)
        const cards = cards_of(view)
        for (const card of cards)
            fuzzyCompare(card.width, card.minimum_width, 0.01)
        const viewport = findChild(view, "viewport")
        fuzzyCompare(viewport.width, view.row_minimum_width, 0.01)
        verify(viewport.width > findChild(view, "scroll_area").width)
    }

    function test_every_column_takes_the_tallest_ones_height_and_the_bar_follows() {
        const three = [hero("Haze", "60,0 % · 10", false), hero("Vindicta", "", false), hero("", "— · 0", true)]
        const rows = [player({ favourite_heroes: [] }), player({ favourite_heroes: three }), player({ favourite_heroes: [three[0]] })]
        const view = make_columns(rows, 1000, 2000)
        const cards = cards_of(view)
        const tallest = Math.max(...cards.map((card) => card.implicitHeight))
        compare(tallest, cards[1].implicitHeight)
        verify(cards[0].implicitHeight < tallest)
        for (const card of cards)
            compare(card.height, tallest)
        compare(findChild(view, "viewport").height, tallest)
        compare(findChild(view, "track").item, null)

        // A third of the content visible: a third of the body for the thumb.
        view.height = tallest / 3
        TestHooks.frame_shown(view)
        const thumb = findChild(view, "thumb")
        verify(thumb !== null)
        fuzzyCompare(thumb.height, Math.max(view.height / 3, 36), 0.5)
        compare(findChild(view, "scroll_bar").x, findChild(view, "scroll_area").width + 4)

        // Exactly as tall as the area: nothing to scroll, no bar.
        view.height = tallest
        TestHooks.frame_shown(view)
        compare(findChild(view, "track").item, null)
    }

    function test_a_column_shows_its_record_with_best_values_and_fallbacks() {
        const rows = [
            player({ player_name: "", account_id_text: "12345", rank_name: "", best_win_rate: true, kda_detail: "",
                     common_heroes: [hero("Haze", "", false), hero("", "— · 0", true)] }),
            player({ player_name: "<b>Bold</b>", best_rank: true, best_kda: true,
                     common_heroes: [hero("Haze", "50,0 % · 4", true), hero("", "", false)] }),
            player({}), player({}), player({}),
        ]
        const view = make_columns(rows, 1400, 900)
        const cards = cards_of(view)
        const first = cards[0]
        const second = cards[1]
        compare(findChild(first, "name").text, "Joueur 12345")
        compare(findChild(first, "rank_name").text, "NON CLASSÉ")
        verify(Qt.colorEqual(findChild(first, "rank_name").color, ThemeColors.text))
        verify(Qt.colorEqual(findChild(second, "rank_name").color, ThemeColors.win))
        // Outside text stays text.
        compare(findChild(second, "name").text, "<b>Bold</b>")
        compare(findChild(second, "name").textFormat, Text.PlainText)

        // The best value in the accent chip, every other one plain.
        verify(findChild(findChild(first, "win_rate_row"), "chip") !== null)
        compare(findChild(findChild(first, "win_rate_row"), "plain_value"), null)
        verify(Qt.colorEqual(findChild(findChild(first, "win_rate_row"), "chip").text_colour, ThemeColors.accent))
        verify(findChild(findChild(second, "win_rate_row"), "plain_value") !== null)
        verify(findChild(findChild(second, "kda_row"), "chip") !== null)
        // Only the KDA row has a detail line, and only with a text.
        compare(findChild(findChild(second, "win_rate_row"), "detail_slot").item, null)
        compare(findChild(findChild(second, "kda_row"), "detail_slot").item.text, "6,1 / 4,0 / 3,2")
        compare(findChild(findChild(first, "kda_row"), "detail_slot").item, null)

        // Accents in column order, the fifth column starting again.
        const accents = cards.map((card) => String(findChild(card, "stripe").color).toUpperCase())
        compare(accents, ["#E7B659", "#8DA6F5", "#BC80EA", "#5DB7DE", "#E7B659"])

        // Heroes in common with their rule; none and only one rule elsewhere.
        const common = findChild(first, "common_slot").item
        verify(common !== null)
        verify(findChild(first, "common_rule_slot").item !== null)
        const lines = findChild(common, "lines")
        compare(lines.count, 2)
        compare(findChild(lines.itemAt(0), "figures").text, "jamais joué")
        compare(findChild(lines.itemAt(0), "figures").font.weight, 500)
        compare(findChild(lines.itemAt(1), "hero_name").text, "Héros inconnu")
        compare(findChild(lines.itemAt(1), "figures").text, "— · 0")
        verify(Qt.colorEqual(findChild(lines.itemAt(1), "figures").color, ThemeColors.win))
        compare(findChild(cards[2], "common_slot").item, null)
        compare(findChild(cards[2], "common_rule_slot").item, null)

        TestHooks.set(AppInfo, "language_index", 1)
        compare(findChild(first, "name").text, "Player 12345")
        compare(findChild(findChild(common, "lines").itemAt(0), "figures").text, "never played")
        compare(findChild(cards[2], "favourites_heading").text, "FAVOURITE HEROES")
    }

    function test_the_host_shows_one_view_by_state_and_raises_its_callbacks() {
        const host = createTemporaryObject(host_component, test_case, { width: 1116, height: 662 })
        const view = comparison_component.createObject(host, { width: 1116, height: 662 })
        const slots = ["loading_slot", "state_panel_slot", "columns_slot"]
        const shown = () => slots.filter((name) => findChild(view, name).item !== null)
        const header = findChild(view, "header_row")
        compare(shown(), [])

        TestHooks.set(FriendsState, "comparison_state", LoadState.Loading)
        compare(shown(), ["loading_slot"])
        // The bars as wide as their region, centred in its height.
        const bars = findChild(view, "loading_slot")
        compare(bars.item.width, 1116)
        fuzzyCompare(bars.y + bars.height / 2, findChild(view, "body").height / 2, 0.5)

        TestHooks.set(FriendsState, "comparison_rows", [player({}), player({})])
        TestHooks.set(FriendsState, "comparison_state", LoadState.Loaded)
        compare(shown(), ["columns_slot"])
        compare(findChild(view, "header_row"), header)

        TestHooks.set(FriendsState, "comparison_error", UiErrorCode.NoConnection)
        TestHooks.set(FriendsState, "comparison_state", LoadState.Failed)
        compare(shown(), ["state_panel_slot"])
        mouseClick(findChild(findChild(view, "state_panel_slot").item, "retry_button"))
        compare(compare_spy.count, 1)

        TestHooks.set(FriendsState, "comparison_state", 4)
        compare(shown(), [])
        const back = findChild(view, "back_button")
        compare(back.width, 36)
        compare(back.Accessible.name, "Retour à la liste des amis")
        mouseClick(back)
        compare(back_spy.count, 1)
        compare(findChild(view, "title").text, "Comparaison")
    }
}

import QtQuick
import QtTest
import Zendrift
import Zendrift.Common
import Zendrift.Friends
import Zendrift.Globals

TestCase {
    id: test_case

    name: "FriendsLadder"
    when: windowShown
    visible: true
    width: 1300
    height: 900

    Component { id: host_component; Item {} }
    Component { id: ladder_component; FriendsLadder {} }

    SignalSpy { id: compare_spy; target: FriendsState; signalName: "compare_ticked" }
    SignalSpy { id: sort_spy; target: FriendsState; signalName: "sort_by" }
    SignalSpy { id: tick_spy; target: FriendsState; signalName: "compare_with" }
    SignalSpy { id: profile_spy; target: FriendsState; signalName: "open_profile" }
    SignalSpy { id: remove_spy; target: FriendsState; signalName: "remove_favourite" }
    SignalSpy { id: retry_spy; target: FriendsState; signalName: "retry_refresh" }

    function init() {
        for (const spy of [compare_spy, sort_spy, tick_spy, profile_spy, remove_spy, retry_spy])
            spy.clear()
        TestHooks.set(FriendsState, "min_compare", 2)
        TestHooks.set(FriendsState, "max_compare", 4)
    }

    function cleanup() {
        TestHooks.set(FriendsState, "ladder_rows", [])
        TestHooks.set(FriendsState, "has_my_profile", false)
        TestHooks.set(FriendsState, "ticked_count", 0)
        TestHooks.set(FriendsState, "sort_key", 0)
        TestHooks.set(FriendsState, "refresh_error", UiErrorCode.None)
        TestHooks.set(AppInfo, "language_index", 0)
        TestHooks.set(Theme, "is_night", true)
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), (message || "") + ": " + actual + " is not " + expected)
    }

    function row(account, fields) {
        const base = { account_id: String(account), position: "1", name: "Ada", initial: "A", avatar: "",
                       rank: "Oracle IV", badge_image: "", win_rate: "55,0 %", kda: "3,10", matches: "120",
                       with_me: "", is_me: false, pending: false, ticked: false }
        return Object.assign(base, fields || {})
    }

    function make(w, h, rows) {
        TestHooks.set(FriendsState, "ladder_rows", rows)
        const host = createTemporaryObject(host_component, test_case, { width: w, height: h })
        const ladder = ladder_component.createObject(host, { width: w, height: h })
        TestHooks.frame_shown(ladder)
        // The pointer rests on the help line, over no head and no control.
        mouseMove(ladder, 1, 1)
        return ladder
    }

    function lines_of(ladder) {
        const view = findChild(ladder, "lines")
        const shown = []
        for (let i = 0; i < view.count; ++i) {
            const line = view.itemAtIndex(i)
            if (line)
                shown.push(line)
        }
        return shown
    }

    function span(item, under) {
        const origin = item.mapToItem(under, 0, 0)
        return [Math.round(origin.x), Math.round(origin.x + item.width)]
    }

    // Heads and line cells at 1180 px (a 1148 px table), in table coordinates.
    function test_column_grid_at_1180_data() {
        return [
            { tag: "without the with-me column", with_me: false,
              spans: { position: [64, 92], player: [108, 528], rank: [544, 712], win_rate: [728, 812],
                       kda: [828, 884], matches: [900, 984] }, profile_end: 1084, remove: [1100, 1136] },
            { tag: "with the with-me column", with_me: true,
              spans: { position: [64, 92], player: [108, 344], rank: [360, 528], win_rate: [544, 628],
                       kda: [644, 700], matches: [716, 800], with_me: [816, 984] }, profile_end: 1084, remove: [1100, 1136] },
        ]
    }

    function test_column_grid_at_1180(data) {
        TestHooks.set(FriendsState, "has_my_profile", data.with_me)
        const ladder = make(1180, 800, [row(1), row(2, { is_me: true })])
        const table = findChild(ladder, "table")
        compare(table.width, 1148)
        const head_row = findChild(ladder, "head_row")
        const line = lines_of(ladder)[0]
        const heads = { position: "position_head", player: "player_head", rank: "rank_head", win_rate: "win_rate_head",
                        kda: "kda_head", matches: "matches_head", with_me: "with_me_head" }
        const cells = { position: "position", player: "player_cell", rank: "rank_cell", win_rate: "win_rate",
                        kda: "kda", matches: "matches", with_me: "with_me" }
        for (const column in data.spans) {
            compare(span(findChild(head_row, heads[column]), head_row), data.spans[column], "head " + column)
            compare(span(findChild(line, cells[column]), line), data.spans[column], "cell " + column)
        }
        compare(findChild(head_row, "with_me_head") !== null, data.with_me)
        compare(findChild(line, "with_me_slot").item !== null, data.with_me)
        compare(span(findChild(line, "profile_button"), line)[1], data.profile_end)
        compare(span(findChild(line, "remove_button"), line), data.remove)
        compare(table.interactive, false)
    }

    // A narrow table narrows the player column first, then the gaps, then
    // the with-me column, then the rank column; only below all four does it
    // scroll sideways. The 872 px table is the narrowest window's.
    function test_a_narrow_table_data() {
        return [
            { tag: "1072, with me", table: 1072, with_me: true,
              grid: 1072, player: 160, gap: 16, with_me_width: 168, rank: 168, scrolls: false },
            { tag: "1040, with me: the player column at its minimum", table: 1040, with_me: true,
              grid: 1040, player: 128, gap: 16, with_me_width: 168, rank: 168, scrolls: false },
            { tag: "1000, with me: tighter gaps", table: 1000, with_me: true,
              grid: 1000, player: 128, gap: 11, with_me_width: 168, rank: 168, scrolls: false },
            { tag: "930, with me: a narrower with-me column", table: 930, with_me: true,
              grid: 930, player: 128, gap: 8, with_me_width: 122, rank: 168, scrolls: false },
            { tag: "872, with me: a narrower rank column", table: 872, with_me: true,
              grid: 872, player: 128, gap: 8, with_me_width: 84, rank: 148, scrolls: false },
            { tag: "872, with me, English", table: 872, with_me: true, language: 1,
              grid: 872, player: 128, gap: 8, with_me_width: 84, rank: 148, scrolls: false },
            { tag: "800, with me: sideways", table: 800, with_me: true,
              grid: 860, player: 128, gap: 8, with_me_width: 84, rank: 136, scrolls: true },
            { tag: "872, without", table: 872, with_me: false,
              grid: 872, player: 144, gap: 16, with_me_width: 0, rank: 168, scrolls: false },
            { tag: "820, without: tighter gaps", table: 820, with_me: false,
              grid: 820, player: 134, gap: 10, with_me_width: 0, rank: 168, scrolls: false },
            { tag: "760, without: sideways", table: 760, with_me: false,
              grid: 768, player: 128, gap: 8, with_me_width: 0, rank: 136, scrolls: true },
        ]
    }

    function test_a_narrow_table(data) {
        TestHooks.set(FriendsState, "has_my_profile", data.with_me)
        TestHooks.set(AppInfo, "language_index", data.language || 0)
        // The longest ranks' names.
        const ladder = make(data.table + 32, 600, [row(1, { with_me: "12 · 58,3 %", rank: "Alchemist III" }), row(2, { is_me: true }),
                                                   row(3, { rank: "Ascendant VI" }), row(4, { rank: "" })])
        const table = findChild(ladder, "table")
        compare(table.width, data.table)
        compare(table.contentWidth, data.grid)
        compare(table.interactive, data.scrolls)
        const head_row = findChild(ladder, "head_row")
        const line = lines_of(ladder)[0]
        compare(line.grid.gap, data.gap)
        compare(findChild(line, "player_cell").width, data.player)
        compare(findChild(line, "rank_cell").width, data.rank)
        compare(findChild(line, "rank").width, data.rank - 42)
        for (const shown of lines_of(ladder))
            compare(findChild(shown, "rank").truncated, false, findChild(shown, "rank").text)
        const columns = [["position_head", "position"], ["player_head", "player_cell"], ["rank_head", "rank_cell"],
                         ["win_rate_head", "win_rate"], ["kda_head", "kda"], ["matches_head", "matches"]]
        if (data.with_me) {
            columns.push(["with_me_head", "with_me"])
            compare(findChild(line, "with_me").width, data.with_me_width)
            compare(findChild(line, "with_me").truncated, false)
        }
        let end = 0
        for (const [head, cell] of columns) {
            const cell_span = span(findChild(line, cell), line)
            compare(span(findChild(head_row, head), head_row), cell_span, head)
            verify(cell_span[0] >= end + data.gap, cell + " keeps its gap")
            end = cell_span[1]
        }
        const remove = findChild(line, "remove_button")
        compare(span(remove, line)[1], data.grid - 12)
        // Every column whole and no title cut, where the table does not scroll.
        if (!data.scrolls)
            verify(span(remove, line)[1] <= table.width)
        for (const [head] of columns) {
            const title = findChild(head_row, head)
            compare((findChild(title, "caption") || findChild(title, "title")).truncated, false, head)
        }
    }

    function test_compare_button_follows_the_range_data() {
        return [
            { tag: "0", ticked: 0, enabled: false }, { tag: "1", ticked: 1, enabled: false },
            { tag: "2", ticked: 2, enabled: true }, { tag: "3", ticked: 3, enabled: true },
            { tag: "4", ticked: 4, enabled: true }, { tag: "5", ticked: 5, enabled: false },
            { tag: "-1", ticked: -1, enabled: false },
        ]
    }

    function test_compare_button_follows_the_range(data) {
        TestHooks.set(FriendsState, "ticked_count", data.ticked)
        const ladder = make(1180, 800, [row(1)])
        const button = findChild(ladder, "compare_button")
        compare(button.enabled, data.enabled)
        compare(button.label, "Comparer (" + data.ticked + ")")
        mouseClick(button)
        button.clicked()
        ladder.compare()
        // The click and the direct calls alike: nothing outside the range.
        compare(compare_spy.count, data.enabled ? 3 : 0)
    }

    function test_the_range_moves_with_its_bounds() {
        TestHooks.set(FriendsState, "ticked_count", 3)
        const ladder = make(1180, 800, [row(1)])
        const button = findChild(ladder, "compare_button")
        verify(button.enabled)
        TestHooks.set(FriendsState, "max_compare", 2)
        verify(!button.enabled)
        TestHooks.set(FriendsState, "max_compare", 4)
        TestHooks.set(FriendsState, "min_compare", 4)
        verify(!button.enabled)
        compare(findChild(ladder, "help_line").text,
                "Clique sur une colonne pour classer tes potes. Coche de 4 à 4 joueurs pour les comparer côte à côte.")
    }

    function test_help_line_data() {
        return [
            { tag: "fr", language: 0, with_me: false,
              text: "Clique sur une colonne pour classer tes potes. Coche de 2 à 4 joueurs pour les comparer côte à côte." },
            { tag: "fr, own profile", language: 0, with_me: true,
              text: "Clique sur une colonne pour classer tes potes. « Avec moi » compte vos matchs dans la même équipe. Coche de 2 à 4 joueurs pour les comparer côte à côte." },
            { tag: "en, own profile", language: 1, with_me: true,
              text: "Click a column to rank your friends. \"With me\" counts your matches on the same team. Tick 2 to 4 players to compare them side by side." },
            { tag: "language 2 reads French", language: 2, with_me: false,
              text: "Clique sur une colonne pour classer tes potes. Coche de 2 à 4 joueurs pour les comparer côte à côte." },
        ]
    }

    function test_help_line(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        TestHooks.set(FriendsState, "has_my_profile", data.with_me)
        const ladder = make(1180, 800, [row(1)])
        compare(findChild(ladder, "help_line").text, data.text)
    }

    // A narrow view wraps the help line; the card moves down under it.
    function test_a_wrapped_help_line_pushes_the_card_down() {
        TestHooks.set(FriendsState, "has_my_profile", true)
        const ladder = make(500, 800, [row(1)])
        const help = findChild(ladder, "help_line")
        verify(help.lineCount > 1)
        verify(ladder.top_row_height > 36)
        compare(findChild(ladder, "card").y, ladder.top_row_height + 16)
        compare(findChild(ladder, "compare_button").height, 36)
    }

    function test_sort_heads_data() {
        return [
            { tag: "rank", key: 0, head: "rank_head", fr: "PAR RANG", en: "BY RANK" },
            { tag: "win rate", key: 1, head: "win_rate_head", fr: "PAR TAUX DE VICTOIRE", en: "BY WIN RATE" },
            { tag: "kda", key: 2, head: "kda_head", fr: "PAR KDA", en: "BY KDA" },
            { tag: "matches", key: 3, head: "matches_head", fr: "PAR NOMBRE DE MATCHS", en: "BY MATCHES PLAYED" },
        ]
    }

    function test_sort_heads(data) {
        TestHooks.set(FriendsState, "sort_key", data.key)
        const ladder = make(1180, 800, [row(1)])
        const heads = ["rank_head", "win_rate_head", "kda_head", "matches_head"]
        for (const name of heads) {
            const head = findChild(ladder, name)
            const chosen = name === data.head
            compare(findChild(head, "chevron").opacity, chosen ? 1 : 0, name)
            same_colour(findChild(head, "title").color, chosen ? ThemeColors.text : ThemeColors.text_muted, name)
        }
        compare(findChild(ladder, "sort_caption").text, data.fr)
        TestHooks.set(AppInfo, "language_index", 1)
        compare(findChild(ladder, "sort_caption").text, data.en)
        // The chosen head asks for its key again.
        mouseClick(findChild(ladder, data.head))
        compare(sort_spy.count, 1)
        compare(sort_spy.signalArguments[0][0], data.key)
    }

    function test_a_key_outside_the_four_shows_no_chevron_and_no_caption() {
        TestHooks.set(FriendsState, "sort_key", 7)
        const ladder = make(1180, 800, [row(1)])
        for (const name of ["rank_head", "win_rate_head", "kda_head", "matches_head"])
            compare(findChild(findChild(ladder, name), "chevron").opacity, 0, name)
        compare(findChild(ladder, "sort_caption_slot").item, null)
    }

    function test_plain_heads_ignore_the_pointer() {
        TestHooks.set(FriendsState, "has_my_profile", true)
        const ladder = make(1180, 800, [row(1)])
        for (const name of ["position_head", "player_head", "with_me_head"]) {
            const head = findChild(ladder, name)
            mouseMove(head)
            mouseClick(head)
            same_colour(findChild(head, "caption").color, ThemeColors.text_muted, name)
        }
        compare(sort_spy.count, 0)
    }

    function test_lines_show_their_rows_data() {
        return [
            { tag: "a loaded player", fields: { name: "Ada", position: "3" },
              position: "3", name: "Ada", rank: "Oracle IV", win_rate: "55,0 %", kda: "3,10", matches: "120",
              with_me: "–", tag_shown: false, tinted: false, stripe: false },
            { tag: "a pending player", fields: { pending: true, name: "", position: "", rank: "", win_rate: "", kda: "", matches: "" },
              position: "", name: "Joueur 77", rank: "NON CLASSÉ", win_rate: "…", kda: "…", matches: "…",
              with_me: "–", tag_shown: false, tinted: false, stripe: false },
            { tag: "the own line", fields: { is_me: true, with_me: "4 · 50,0 %" },
              position: "1", name: "Ada", rank: "Oracle IV", win_rate: "55,0 %", kda: "3,10", matches: "120",
              with_me: "", tag_shown: true, tinted: true, stripe: false },
            { tag: "a ticked line with shared matches", fields: { ticked: true, with_me: "12 · 58,3 %" },
              position: "1", name: "Ada", rank: "Oracle IV", win_rate: "55,0 %", kda: "3,10", matches: "120",
              with_me: "12 · 58,3 %", tag_shown: false, tinted: true, stripe: true },
            { tag: "a name in markup", fields: { name: "<b>Bold</b>" },
              position: "1", name: "<b>Bold</b>", rank: "Oracle IV", win_rate: "55,0 %", kda: "3,10", matches: "120",
              with_me: "–", tag_shown: false, tinted: false, stripe: false },
        ]
    }

    function test_lines_show_their_rows(data) {
        TestHooks.set(FriendsState, "has_my_profile", true)
        const ladder = make(1180, 800, [row(77, data.fields)])
        const line = lines_of(ladder)[0]
        for (const cell of ["position", "name", "rank", "win_rate", "kda", "matches", "with_me"])
            compare(findChild(line, cell).text, data[cell], cell)
        compare(findChild(line, "name").textFormat, Text.PlainText)
        compare(findChild(line, "account").text, "77")
        compare(findChild(line, "me_tag_slot").item !== null, data.tag_shown)
        same_colour(findChild(line, "background").color, data.tinted ? ThemeColors.fill_soft : "transparent", "background")
        same_colour(findChild(line, "stripe").color, data.stripe ? ThemeColors.text : "transparent", "stripe")
        compare(findChild(findChild(line, "tick_box"), "check_slot").item !== null, data.fields.ticked === true)
        same_colour(findChild(line, "with_me").color,
                    (data.fields.with_me || "") !== "" ? ThemeColors.text : ThemeColors.text_muted, "with me")
    }

    // Each action sends the account of the line it was raised on.
    function test_line_actions_send_their_account_data() {
        return [
            { tag: "tick box", control: "tick_box", spy: "tick" },
            { tag: "profile", control: "profile_button", spy: "profile" },
            { tag: "remove", control: "remove_button", spy: "remove" },
        ]
    }

    function test_line_actions_send_their_account(data) {
        const spies = { tick: tick_spy, profile: profile_spy, remove: remove_spy }
        const ladder = make(1180, 800, [row(301), row(302, { pending: true, is_me: true })])
        const lines = lines_of(ladder)
        mouseClick(findChild(lines[1], data.control))
        mouseClick(findChild(lines[0], data.control))
        const spy = spies[data.spy]
        compare(spy.count, 2)
        compare(spy.signalArguments[0][0], "302")
        compare(spy.signalArguments[1][0], "301")
        // The click itself ticks nothing: the row sent back does.
        compare(findChild(lines[0], "tick_box").checked, false)
    }

    function test_a_click_elsewhere_on_a_line_raises_nothing() {
        const ladder = make(1180, 800, [row(1)])
        const line = lines_of(ladder)[0]
        for (const cell of ["player_cell", "rank_cell", "win_rate", "position"])
            mouseClick(findChild(line, cell))
        compare(tick_spy.count + profile_spy.count + remove_spy.count, 0)
    }

    function test_profile_button_keeps_to_its_cell_data() {
        return [{ tag: "fr", language: 0, label: "Profil" }, { tag: "en", language: 1, label: "Profile" }]
    }

    function test_profile_button_keeps_to_its_cell(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const ladder = make(1180, 800, [row(1)])
        const line = lines_of(ladder)[0]
        const button = findChild(line, "profile_button")
        compare(button.label, data.label)
        verify(button.width <= 84)
        compare(button.x + button.width, line.grid.profile_x + 84)
        compare(findChild(line, "remove_button").label, data.language === 1 ? "Remove from favourites" : "Retirer des favoris")
    }

    function test_refresh_banner_data() {
        return [
            { tag: "fr, no connection", language: 0, code: UiErrorCode.NoConnection,
              text: "Certains joueurs n'ont pas pu être actualisés — Connexion impossible", label: "Réessayer" },
            { tag: "en, too many requests", language: 1, code: UiErrorCode.TooManyRequests,
              text: "Some players could not be refreshed — Too many requests", label: "Try again" },
            { tag: "unknown code", language: 0, code: 42,
              text: "Certains joueurs n'ont pas pu être actualisés — Service indisponible", label: "Réessayer" },
        ]
    }

    function test_refresh_banner(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const ladder = make(1180, 800, [row(1)])
        const card = findChild(ladder, "card")
        const without = card.y
        compare(findChild(ladder, "banner_slot").item, null)
        TestHooks.set(FriendsState, "refresh_error", data.code)
        const banner = findChild(ladder, "banner_slot").item
        verify(banner !== null)
        compare(findChild(banner, "message").text, data.text)
        compare(findChild(banner, "retry_button").label, data.label)
        compare(card.y, without + 36 + 16)
        mouseClick(findChild(banner, "retry_button"))
        mouseClick(findChild(banner, "retry_button"))
        compare(retry_spy.count, 2)
        TestHooks.set(FriendsState, "refresh_error", UiErrorCode.None)
        compare(findChild(ladder, "banner_slot").item, null)
        compare(card.y, without)
    }

    function test_title_row_texts() {
        const rows = []
        for (let i = 0; i < 3; ++i)
            rows.push(row(i + 1))
        const ladder = make(1180, 800, rows)
        compare(findChild(ladder, "count_chip").text, "3")
        compare(findChild(ladder, "title").text, "CLASSEMENT ENTRE POTES")
        rows.push(row(4))
        TestHooks.set(FriendsState, "ladder_rows", rows)
        compare(findChild(ladder, "count_chip").text, "4")
        compare(findChild(ladder, "card").height, 96 + 44 * 4)
        TestHooks.set(AppInfo, "language_index", 1)
        compare(findChild(ladder, "title").text, "FRIENDS LADDER")
        compare(findChild(ladder, "count_chip").text, "4")
    }

    // More lines than the page holds: the card stops at the page's bottom and
    // the lines scroll under the head row, down to the last one.
    function test_a_long_ladder_scrolls_to_its_last_line() {
        const rows = []
        for (let i = 0; i < 20; ++i)
            rows.push(row(100 + i, { position: String(i + 1) }))
        const ladder = make(904, 562, rows)
        const card = findChild(ladder, "card")
        compare(card.y + card.height, 562)
        const lines = findChild(ladder, "lines")
        verify(lines.contentHeight > lines.height)
        verify(findChild(ladder, "thumb").shown)
        lines.positionViewAtEnd()
        TestHooks.frame_shown(ladder)
        const last = lines.itemAtIndex(19)
        verify(last !== null)
        compare(findChild(last, "position").text, "20")
        const bottom = last.mapToItem(lines, 0, last.height).y
        verify(bottom <= lines.height + 0.5)
        // The head row stays where it was.
        compare(findChild(ladder, "head_row").mapToItem(card, 0, 0).y, 48)
    }

    function test_day_colours() {
        TestHooks.set(Theme, "is_night", false)
        const ladder = make(1180, 800, [row(1, { ticked: true })])
        same_colour(findChild(ladder, "outline").border.color, "#9916130F")
        same_colour(findChild(ladder, "head_rule").color, "#16130F")
        same_colour(findChild(ladder, "help_line").color, "#463E32")
        const line = lines_of(ladder)[0]
        same_colour(findChild(line, "bottom_rule").color, "#3816130F")
        same_colour(findChild(findChild(line, "tick_box"), "square").color, "#16130F")
    }
}

import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "HeroLadderRow"
    when: windowShown
    visible: true
    width: 900
    height: 800

    Component {
        id: model_component

        ListModel {}
    }

    Component {
        id: ladder_component

        HeroFriendsLadder {
            width: 600
            height: implicitHeight
        }
    }

    SignalSpy { id: click_spy; signalName: "player_clicked" }

    function init() {
        click_spy.clear()
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function entry(values) {
        return Object.assign({ position: "1", avatar: "", account_id: "123456", name: "Aster", initial: "A",
                               matches: "12", win_rate: "58,3 %", kda: "3,10", win_ratio: 0.583, is_me: false },
                             values || {})
    }

    function make(entries, properties) {
        const model = createTemporaryObject(model_component, test_case)
        for (const values of entries)
            model.append(entry(values))
        const ladder = createTemporaryObject(ladder_component, test_case, Object.assign({ rows: model }, properties || {}))
        click_spy.target = ladder
        TestHooks.frame_shown(ladder)
        return ladder
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function test_texts_and_colours_of_a_row_data() {
        return [
            { tag: "nameless, French", language: 0, values: { name: "" }, name: "Joueur 123456" },
            { tag: "nameless, English", language: 1, values: { name: "" }, name: "Player 123456" },
            { tag: "a name like markup", language: 0, values: { name: "<i>Ada</i>" }, name: "<i>Ada</i>" },
        ]
    }

    function test_texts_and_colours_of_a_row(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const row = make([data.values]).row_items[0]
        const name = findChild(row, "name")
        compare(name.text, data.name)
        compare(name.textFormat, Text.PlainText)
        compare(["position", "matches", "win_rate", "kda"].map(cell => findChild(row, cell).text),
                ["1", "12", "58,3 %", "3,10"])
    }

    function test_position_and_win_rate_colours_data() {
        return [
            { tag: "unplaced by day", night: false, position: "", shown: "\u2013", position_colour: "#463E32",
              ratio: 0.5, rate_colour: "#16130F" },
            { tag: "unplaced by night", night: true, position: "", shown: "\u2013", position_colour: "#C4B8A2",
              ratio: 0.5, rate_colour: "#F1E6D0" },
            { tag: "first by day, just over half", night: false, position: "1", shown: "1", position_colour: "#16130F",
              ratio: 0.5001, rate_colour: "#0E5233" },
            { tag: "first by night, just over half", night: true, position: "1", shown: "1", position_colour: "#F1E6D0",
              ratio: 0.5001, rate_colour: "#7FE3B4" },
        ]
    }

    function test_position_and_win_rate_colours(data) {
        TestHooks.set(Theme, "is_night", data.night)
        const row = make([{ position: data.position, win_ratio: data.ratio }]).row_items[0]
        const position = findChild(row, "position")
        compare(position.text, data.shown)
        same_colour(position.color, data.position_colour, "position")
        same_colour(findChild(row, "win_rate").color, data.rate_colour, "win rate")
        same_colour(findChild(row, "matches").color, data.night ? "#C4B8A2" : "#463E32", "matches")
    }

    function test_the_page_player_row_data() {
        return [
            { tag: "inert on the player's page", all: false, clicks: 0, cursor: Qt.ArrowCursor },
            { tag: "clickable where every row is", all: true, clicks: 1, cursor: Qt.PointingHandCursor },
        ]
    }

    function test_the_page_player_row(data) {
        TestHooks.set(Theme, "is_night", true)
        const ladder = make([{ is_me: true, account_id: "77" }, { account_id: "88" }], { all_rows_clickable: data.all })
        const mine = ladder.row_items[0]
        same_colour(findChild(mine, "marker").color, "#F1E6D0", "marker")
        same_colour(findChild(ladder.row_items[1], "marker").color, "transparent", "no marker")
        // Tinted without the pointer over it.
        tryVerify(() => Qt.colorEqual(findChild(mine, "background").color, "#12F4E9D3"))
        const touch = findChild(mine, "touch")
        compare(touch.cursorShape, data.cursor)
        mouseClick(findChild(mine, "name"))
        compare(click_spy.count, data.clicks)
        if (data.all) {
            mousePress(touch)
            tryVerify(() => Qt.colorEqual(findChild(mine, "background").color, "#21F4E9D3"))
            mouseRelease(touch)
        }
        // The other row reports its own account once, whichever cell is hit.
        click_spy.clear()
        mouseClick(findChild(ladder.row_items[1], "avatar"))
        compare(click_spy.count, 1)
        compare(click_spy.signalArguments[0][0], "88")
    }

    function test_cells_stand_under_their_heads_data() {
        return [
            { tag: "600 wide", width: 600, language: 0 },
            { tag: "600 wide, English", width: 600, language: 1 },
            { tag: "narrower than the minimum", width: 250, language: 0 },
        ]
    }

    function test_cells_stand_under_their_heads(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const ladder = make([{ name: "A name far too long for the narrow player column of this ladder" }],
                            { width: data.width })
        const row = ladder.row_items[0]
        const heads = ["number_title", "player_title", "matches_title", "wins_title", "kda_title"]
        const cells = ["position", "avatar", "matches", "win_rate", "kda"]
        // Short of room the player column gives up width, the fixed ones never.
        for (let i = 0; i < (data.width >= 400 ? 5 : 1); ++i) {
            const head = findChild(ladder, heads[i])
            const cell = findChild(row, cells[i])
            compare(cell.x, head.x, cells[i])
            if (i !== 1)
                compare(cell.width, head.width, cells[i])
        }
        // The French titles fit the columns' own widths; longer English
        // ones ("NO.", "MATCHES") widen their columns rather than be cut.
        const widths = ["position", "matches", "win_rate", "kda"].map(cell => findChild(row, cell).width)
        if (data.language === 0)
            compare(widths, [20, 56, 84, 56])
        else
            verify(widths[0] > 20 && widths[1] > 56 && widths[2] === 84 && widths[3] === 56, widths)
        for (const head of data.width >= 400 ? heads : heads.filter(head => head !== "player_title"))
            compare(findChild(findChild(ladder, head), "caption").truncated, false, head)
        compare(findChild(row, "name").x, findChild(ladder, "player_title").x + 40)
        if (data.width < 400)
            verify(findChild(row, "name").truncated)
    }

    function test_the_top_line_texts_data() {
        return [
            { tag: "French, ten", language: 0, minimum: 10, threshold: "CLASSÉ DÈS 10 MATCHS" },
            { tag: "French, one", language: 0, minimum: 1, threshold: "CLASSÉ DÈS 1 MATCHS" },
            { tag: "English", language: 1, minimum: 10, threshold: "RANKED FROM 10 MATCHES" },
            { tag: "other", language: 5, minimum: 10, threshold: "CLASSÉ DÈS 10 MATCHS" },
        ]
    }

    function test_the_top_line_texts(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const ladder = make([{}, {}, {}], { min_matches: data.minimum })
        compare(findChild(ladder, "heading_label").text, data.threshold)
        compare(findChild(ladder, "notched_label").text, "3")
        compare(ladder.minimum_height, 32 + 44 * 3 + 64)
        compare(ladder.height, 32 + 44 * 3 + 64)
    }

    function test_the_count_and_rows_follow_the_model() {
        const ladder = make([{}, {}])
        compare(findChild(ladder, "notched_label").text, "2")
        ladder.rows.append(entry({ account_id: "9" }))
        compare(findChild(ladder, "notched_label").text, "3")
        compare(ladder.row_items.length, 3)
        compare(ladder.height, 32 + 44 * 3 + 64)
        ladder.rows.clear()
        compare(findChild(ladder, "notched_label").text, "0")
        compare(ladder.height, 96)
    }

    function test_a_changed_record_refills_its_row() {
        const ladder = make([{ name: "Ada", win_ratio: 0.4 }])
        const row = ladder.row_items[0]
        ladder.rows.setProperty(0, "name", "Bo")
        ladder.rows.setProperty(0, "win_ratio", 0.7)
        verify(ladder.row_items[0] === row)
        compare(findChild(row, "name").text, "Bo")
        same_colour(findChild(row, "win_rate").color, "#0E5233", "win rate")
    }
}

import QtQuick
import QtQuick.Layouts
import QtTest
import Zendrift.Common
import "qrc:/qt/qml/Zendrift/Common/card_layout.js" as CardLayout
import Zendrift.Globals

TestCase {
    id: test_case

    name: "HeroLadderSection"
    when: windowShown
    visible: true
    width: 900
    height: 800

    // A row that reports the constraints its model row asks for.
    Component {
        id: row_component

        Rectangle {
            required property int index
            required property real minimum_width
            required property real preferred_width
            required property real maximum_width
            required property bool stretches

            objectName: "row"
            implicitWidth: preferred_width
            implicitHeight: 20
            Layout.minimumWidth: minimum_width
            Layout.maximumWidth: maximum_width
            Layout.fillWidth: stretches
            Layout.fillHeight: stretches
            color: "transparent"
        }
    }

    Component {
        id: model_component

        ListModel {}
    }

    Component {
        id: section_component

        HeroLadderSection {
            width: 600
            height: 400
            row_delegate: row_component
        }
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function row(values) {
        const base = { minimum_width: 0, preferred_width: 100, maximum_width: 100000, stretches: false }
        return Object.assign(base, values || {})
    }

    function make_model(count, values) {
        const model = createTemporaryObject(model_component, test_case)
        for (let i = 0; i < count; ++i)
            model.append(row(values))
        return model
    }

    function make(properties, model) {
        const section = createTemporaryObject(section_component, test_case,
                                              Object.assign({ rows: model || make_model(0) }, properties || {}))
        TestHooks.frame_shown(section)
        return section
    }

    function rows_of(section) {
        return section.row_items
    }

    function titles(section) {
        return ["number_title", "player_title", "matches_title", "wins_title", "kda_title"].map(
            name => findChild(section, name))
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function x_in(item, section) {
        return item.mapToItem(section, 0, 0).x
    }

    function test_frame_follows_the_size_data() {
        return [
            { tag: "600 by 400", width: 600, height: 400 },
            { tag: "350 by 96", width: 350, height: 96 },
        ]
    }

    function test_frame_follows_the_size(data) {
        const section = make({ width: data.width, height: data.height })
        const frame = findChild(section, "frame")
        compare([frame.x, frame.y, frame.width, frame.height], [0, 14, data.width, data.height - 14])
        compare(frame.color.a, 0)
        compare(frame.border.width, 1)
        compare(frame.radius, 3)
        const dotted = findChild(section, "dotted_frame")
        compare([dotted.x, dotted.y, dotted.width, dotted.height], [3, 17, data.width - 6, data.height - 20])
        const heading = findChild(section, "heading_row")
        compare([heading.x, heading.y, heading.width, heading.height], [12, 0, data.width - 24, 36])
        const table = findChild(section, "table")
        compare([table.x, table.y, table.width], [16, 48, data.width - 32])
        const header = findChild(section, "header_row")
        compare([header.x, header.y, header.width, header.height], [0, 0, data.width - 32, 32])
        const rule = findChild(section, "header_rule")
        compare([rule.x, rule.y, rule.width, rule.height], [0, 30, data.width - 32, 2])
    }

    function test_table_height_and_rows_data() {
        return [
            { tag: "no row, tall", count: 0, height: 100, table: 36 },
            { tag: "no row, short", count: 0, height: 50, table: 32 },
            { tag: "three rows, exact", count: 3, height: 228, table: 164 },
            { tag: "three rows, tall", count: 3, height: 400, table: 336 },
            { tag: "three rows, short", count: 3, height: 120, table: 164 },
        ]
    }

    function test_table_height_and_rows(data) {
        const section = make({ height: data.height }, make_model(data.count))
        compare(findChild(section, "table").height, data.table)
        compare(section.table_height_constraints.minimum, 32 + 44 * data.count)
        compare(section.table_height_constraints.preferred, 32 + 44 * data.count)
        compare(section.table_height_constraints.maximum, Infinity)
        const rows = rows_of(section)
        compare(rows.length, data.count)
        for (let i = 0; i < rows.length; ++i) {
            compare([rows[i].x, rows[i].y, rows[i].width, rows[i].height], [0, 32 + 44 * i, 568, 44], "row " + i)
            compare(rows[i].parent, findChild(section, "table"))
        }
    }

    function test_header_columns_at_600_px() {
        const section = make({ width: 600 })
        const expected = [[12, 20], [48, 264], [328, 56], [400, 84], [500, 56]]
        const found = titles(section)
        for (let i = 0; i < 5; ++i) {
            compare([found[i].x, found[i].width, found[i].y, found[i].height], expected[i].concat([0, 32]),
                    found[i].objectName)
        }
        compare(found[4].x + found[4].width, 568 - 12)
        compare(found.map(title => title.align_end), [true, false, true, true, true])
    }

    function test_columns_for_data() {
        return [
            { tag: "568", width: 568, minimum: 40, player: 264 },
            { tag: "roomy", width: 1000, minimum: 40, player: 696 },
            { tag: "just the minimum", width: 344, minimum: 40, player: 40 },
            { tag: "too narrow", width: 200, minimum: 40, player: 40 },
        ]
    }

    function test_columns_for(data) {
        const section = make({})
        const columns = section.columns_for(data.width, data.minimum)
        compare(columns.map(column => column.width), [20, data.player, 56, 84, 56])
        const xs = [12, 48, 64 + data.player, 136 + data.player, 236 + data.player]
        compare(columns.map(column => column.x), xs)
    }

    function test_a_narrow_section_keeps_the_fixed_columns() {
        const section = make({ width: 200 })
        const found = titles(section)
        const player_minimum = section.width_constraints(found[1]).minimum
        compare(found[1].width, player_minimum)
        compare(found.map(title => title.width), [20, player_minimum, 56, 84, 56])
        compare(found[2].x, 12 + 20 + 16 + player_minimum + 16)
    }

    function test_combine_across_data() {
        return [
            { tag: "nothing", cells: [], expected: [0, 0, Infinity, 1] },
            { tag: "largest minimum, smallest maximum",
              cells: [[350, 360, Infinity, 1], [400, 500, 700, 1], [10, 50, 650, 0]], expected: [400, 500, 650, 0] },
            { tag: "maximum raised to the minimum",
              cells: [[350, 360, Infinity, 1], [0, 100, 200, 1]], expected: [350, 350, 350, 1] },
            { tag: "preferred capped by the maximum",
              cells: [[300, 900, Infinity, 1], [0, 0, 600, 1]], expected: [300, 600, 600, 1] },
            { tag: "negative sizes count as 0, stretch as at most 1",
              cells: [[-50, -10, 100, 3]], expected: [0, 0, 100, 1] },
        ]
    }

    function test_combine_across(data) {
        const section = make({})
        const cells = data.cells.map(cell => CardLayout.constraint(cell[0], cell[1], cell[2], cell[3]))
        const result = CardLayout.combine_across(cells)
        compare([result.minimum, result.preferred, result.maximum, result.stretch], data.expected)
    }

    function test_table_constraints_combine_header_and_rows_data() {
        // Sizes relative to the header row's own minimum (304 + the player
        // title's minimum) where the header decides.
        return [
            { tag: "no row", count: 0, values: {}, minimum: "header", maximum: Infinity, stretch: 1, tall: 0 },
            { tag: "rows narrower than the header", count: 2, values: { minimum_width: 0, maximum_width: 100000 },
              minimum: "header", maximum: 100000, stretch: 0, tall: 0 },
            { tag: "a wide row", count: 1, values: { minimum_width: 900, preferred_width: 950, stretches: true },
              minimum: 900, maximum: 100000, stretch: 1, tall: 1 },
            { tag: "rows capped below the header", count: 2, values: { minimum_width: 0, maximum_width: 100 },
              minimum: "header", maximum: "header", stretch: 0, tall: 0 },
        ]
    }

    function test_table_constraints_combine_header_and_rows(data) {
        const section = make({}, make_model(data.count, data.values))
        const header = section.header_width_constraints
        compare(header.minimum, 304 + section.width_constraints(findChild(section, "player_title")).minimum)
        compare(header.maximum, Infinity)
        const table = section.table_width_constraints
        compare(table.minimum, data.minimum === "header" ? header.minimum : data.minimum)
        compare(table.maximum, data.maximum === "header" ? header.minimum : data.maximum)
        verify(table.minimum >= header.minimum, "never below the header row's minimum")
        compare(table.stretch, data.stretch)
        compare(section.table_height_constraints.stretch,
                section.header_height_constraints.stretch + data.count * data.tall)
    }

    function test_rows_follow_the_model() {
        const model = make_model(3)
        const section = make({ height: 228 }, model)
        const table = findChild(section, "table")
        const first = rows_of(section)[0]
        compare(table.height, 164)
        model.append(row())
        compare(rows_of(section).length, 4)
        verify(rows_of(section)[0] === first, "adding at the end keeps the rows above")
        compare(rows_of(section).map(item => item.y), [32, 76, 120, 164])
        compare(table.height, 208)
        model.insert(0, row())
        compare(rows_of(section).map(item => item.y), [32, 76, 120, 164, 208])
        verify(rows_of(section)[1] === first)
        model.remove(0, 2)
        compare(rows_of(section).map(item => item.y), [32, 76, 120])
        compare(table.height, 164)
        section.height = 400
        compare(table.height, 336)
        section.width = 400
        compare(rows_of(section).map(item => item.width), [368, 368, 368])
        model.clear()
        compare(rows_of(section).length, 0)
        compare(table.height, 336)
    }

    function test_heading_row_cells_data() {
        return [
            { tag: "title alone", notched: false, heading: false },
            { tag: "with the notched label", notched: true, heading: false },
            { tag: "with the heading label", notched: false, heading: true },
            { tag: "with both", notched: true, heading: true },
        ]
    }

    function test_heading_row_cells(data) {
        const section = make({ width: 700, notched_label_shown: data.notched, notched_label_text: "4",
                               heading_label_shown: data.heading, heading_label_text: "CLASSÉ DÈS 10 MATCHS" })
        const title = findChild(section, "title")
        const notched = findChild(section, "notched_label")
        const heading = findChild(section, "heading_label")
        compare(notched !== null, data.notched)
        compare(heading !== null, data.heading)
        compare([title.y, title.height], [0, 36])
        fuzzyCompare(title.width, title.implicitWidth, 0.01)
        if (data.notched) {
            compare(x_in(notched, section), 12)
            compare(notched.y, 0)
            fuzzyCompare(notched.width, section.width_constraints(notched).preferred, 0.01)
            fuzzyCompare(x_in(title, section), 12 + notched.width + 8, 0.01)
        } else {
            compare(x_in(title, section), 12)
        }
        if (data.heading) {
            fuzzyCompare(x_in(heading, section), x_in(title, section) + title.width + 8, 0.01)
            compare([heading.y, heading.height], [0, 36])
            fuzzyCompare(heading.width, heading.implicitWidth, 0.01)
            verify(x_in(heading, section) + heading.width < 700 - 12, "packed from the left")
            compare(heading.text, "CLASSÉ DÈS 10 MATCHS")
            compare(heading.textFormat, Text.PlainText)
        }
    }

    function test_optional_cells_come_and_go() {
        const section = make({ width: 700 })
        const title = findChild(section, "title")
        section.notched_label_shown = true
        const notched = findChild(section, "notched_label")
        verify(notched !== null)
        fuzzyCompare(x_in(title, section), 12 + notched.width + 8, 0.01)
        section.notched_label_shown = false
        compare(findChild(section, "notched_label_slot").item, null)
        tryVerify(() => findChild(section, "notched_label") === null)
        compare(x_in(title, section), 12)
    }

    function test_a_narrow_heading_row_shrinks_the_texts() {
        const section = make({ width: 160, notched_label_shown: true, notched_label_text: "12",
                               heading_label_shown: true, heading_label_text: "CLASSÉ DÈS 10 MATCHS" })
        const title = findChild(section, "title")
        const heading = findChild(section, "heading_label")
        const notched = findChild(section, "notched_label")
        verify(title.width < title.implicitWidth)
        verify(title.truncated)
        verify(heading.truncated)
        verify(notched.width >= section.width_constraints(notched).minimum)
        verify(x_in(heading, section) + heading.width <= 160 - 12 + 0.01)
    }

    function test_pack_start_data() {
        return [
            { tag: "room to spare", available: 300, cells: [[10, 50], [0, 100]], spacing: 8,
              slots: [[0, 50], [58, 100]] },
            { tag: "short of room", available: 88, cells: [[10, 50], [0, 100]], spacing: 8,
              slots: [[0, 30], [38, 50]] },
            { tag: "below the minimums", available: 5, cells: [[10, 50], [0, 100]], spacing: 8,
              slots: [[0, 10], [18, 0]] },
            { tag: "a fixed cell keeps its size", available: 60, cells: [[40, 40], [0, 100]], spacing: 0,
              slots: [[0, 40], [40, 20]] },
        ]
    }

    function test_pack_start(data) {
        const section = make({})
        const cells = data.cells.map(cell => CardLayout.constraint(cell[0], cell[1], Infinity, 0))
        const slots = CardLayout.pack_start(data.available, cells, data.spacing)
        compare(slots.map(slot => [slot.position, slot.size]), data.slots)
    }

    function test_night_and_day_colours() {
        const section = make({}, make_model(1))
        const frame = findChild(section, "frame")
        const rule = findChild(section, "header_rule")
        const title = findChild(section, "title")
        const dotted = findChild(section, "dotted_frame")
        same_colour(frame.border.color, "#9916130F", "frame by day")
        same_colour(dotted.colour, "#9916130F", "dotted frame by day")
        same_colour(rule.color, "#16130F", "rule by day")
        same_colour(title.color, "#16130F", "title by day")
        TestHooks.set(Theme, "is_night", true)
        same_colour(frame.border.color, "#99F4E9D3", "frame by night")
        same_colour(dotted.colour, "#99F4E9D3", "dotted frame by night")
        same_colour(rule.color, "#F1E6D0", "rule by night")
        same_colour(title.color, "#F1E6D0", "title by night")
    }

    function test_texts_follow_the_language_data() {
        return [
            { tag: "French", index: 0, title: "ENTRE POTES", captions: ["N°", "JOUEUR", "MATCHS", "VICTOIRES", "KDA"] },
            { tag: "English", index: 1, title: "AMONG FRIENDS", captions: ["NO.", "PLAYER", "MATCHES", "WIN RATE", "KDA"] },
            { tag: "other", index: 7, title: "ENTRE POTES", captions: ["N°", "JOUEUR", "MATCHS", "VICTOIRES", "KDA"] },
        ]
    }

    function test_texts_follow_the_language(data) {
        const section = make({})
        TestHooks.set(AppInfo, "language_index", data.index)
        compare(findChild(section, "title").text, data.title)
        compare(titles(section).map(title => title.text), data.captions)
    }

    function test_the_title_is_plain_text() {
        const section = make({ eyebrow: "<b>ENTRE</b>" })
        const title = findChild(section, "title")
        compare(title.text, "<b>ENTRE</b>")
        compare(title.textFormat, Text.PlainText)
    }
}

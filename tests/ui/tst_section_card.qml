import QtQuick
import QtQuick.Layouts
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "SectionCard"
    when: windowShown
    visible: true
    width: 600
    height: 400

    Component {
        id: card_component

        SectionCard {
            width: 400
            height: 20
            title: "MISE À JOUR"
        }
    }

    Component {
        id: column_component

        ColumnLayout {
            width: 500
            height: 300
            SectionCard { objectName: "in_column"; title: "CRÉDITS" }
            Item { Layout.fillHeight: true }
        }
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
    }

    function parts(card) {
        return { heading: findChild(card, "heading"), cell: findChild(card, "rule_cell"), rule: findChild(card, "rule") }
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function test_title_then_rule_to_the_right_edge() {
        const card = createTemporaryObject(card_component, test_case)
        TestHooks.frame_shown(card)
        const p = parts(card)
        compare(p.heading.x, 0)
        compare(p.heading.height, 20)
        fuzzyCompare(p.heading.width, p.heading.implicitWidth, 1)
        fuzzyCompare(p.cell.x, p.heading.width + 8, 1)
        compare(p.cell.x + p.cell.width, 400)
        compare(p.rule.x, 0)
        compare(p.rule.y, 9)
        compare(p.rule.width, p.cell.width)
        compare(p.rule.height, 2)
    }

    function test_look_of_the_title() {
        const card = createTemporaryObject(card_component, test_case, { title: "<i>x</i>" })
        const h = parts(card).heading
        compare(h.textFormat, Text.PlainText)
        compare(h.text, "<i>x</i>")
        compare(h.font.family, "Jost")
        compare(h.font.pixelSize, 13)
        compare(h.font.weight, 800)
        fuzzyCompare(h.font.letterSpacing, 1.2, 0.02)
        compare(h.wrapMode, Text.NoWrap)
        compare(h.elide, Text.ElideRight)
    }

    function test_an_empty_title_starts_the_rule_8_px_in() {
        const card = createTemporaryObject(card_component, test_case, { title: "" })
        TestHooks.frame_shown(card)
        const p = parts(card)
        compare(p.heading.width, 0)
        compare(p.cell.x, 8)
        compare(p.cell.width, 392)
    }

    function test_a_long_title_is_elided_on_one_line() {
        const card = createTemporaryObject(card_component, test_case,
                                           { width: 80, title: "PARAMÈTRES AVANCÉS DE L'INTERFACE" })
        TestHooks.frame_shown(card)
        const h = parts(card).heading
        verify(h.truncated, "width " + h.width + " implicit " + h.implicitWidth + " card " + card.width)
        compare(h.lineCount, 1)
        verify(h.width <= 72)
    }

    function test_a_title_with_room_is_never_elided_data() {
        return ["LANGUE", "MISE À JOUR", "INTERFACE", "MENTIONS", "CRÉDITS"].map(t => ({ tag: t, title: t }))
    }

    // The layout rounds widths down: a title whose width has a fraction
    // must still get all of it.
    function test_a_title_with_room_is_never_elided(data) {
        const card = createTemporaryObject(card_component, test_case, { title: data.title })
        TestHooks.frame_shown(card)
        const h = parts(card).heading
        verify(!h.truncated, "width " + h.width + " implicit " + h.implicitWidth)
    }

    function test_a_line_under_2_px_puts_the_rule_at_0_data() {
        return [
            { tag: "0", height: 0, y: 0 },
            { tag: "1", height: 1, y: 0 },
            { tag: "2", height: 2, y: 0 },
            { tag: "30", height: 30, y: 14 },
        ]
    }

    function test_a_line_under_2_px_puts_the_rule_at_0(data) {
        const card = createTemporaryObject(card_component, test_case, { height: data.height })
        TestHooks.frame_shown(card)
        compare(parts(card).rule.y, data.y)
    }

    function test_the_rule_fills_its_cell_data() {
        return [
            { tag: "6", cell: 6 },
            { tag: "60", cell: 60 },
            { tag: "0", cell: 0 },
        ]
    }

    function test_the_rule_fills_its_cell(data) {
        // An empty title leaves the cell the width less 8 px.
        const card = createTemporaryObject(card_component, test_case, { title: "", width: data.cell + 8 })
        TestHooks.frame_shown(card)
        const p = parts(card)
        compare(p.cell.width, data.cell)
        compare([p.rule.x, p.rule.width, p.rule.height], [0, data.cell, 2])
    }

    function test_night_and_day_colours() {
        const card = createTemporaryObject(card_component, test_case)
        TestHooks.frame_shown(card)
        const p = parts(card)
        same_colour(p.heading.color, "#16130F", "title by day")
        same_colour(p.rule.colour, "#9916130F", "rule by day")
        TestHooks.set(Theme, "is_night", true)
        same_colour(p.heading.color, "#F1E6D0", "title by night")
        same_colour(p.rule.colour, "#99F4E9D3", "rule by night")
    }

    function test_in_a_column_it_widens_and_keeps_its_height() {
        const column = createTemporaryObject(column_component, test_case)
        TestHooks.frame_shown(column)
        const card = findChild(column, "in_column")
        compare(card.width, 500)
        compare(card.height, parts(card).heading.implicitHeight)
        verify(card.height < 40)
    }
}

import QtQuick
import QtQuick.Layouts
import QtTest
import Zendrift.Common

TestCase {
    id: test_case

    name: "TextRows"
    when: windowShown
    visible: true
    width: 600
    height: 400

    Component {
        id: rows_component

        TextRows {
            width: 400
            first.text: "Recherche"
            first.font.pixelSize: 13
            second.text: "Patiente un instant."
            second.font.pixelSize: 13
        }
    }

    // The column as the player search stacks it: a 36 px field, then the
    // note, 8 apart, then whatever follows.
    Component {
        id: stack_component

        ColumnLayout {
            width: 400
            height: 300
            spacing: 8

            Item {
                Layout.fillWidth: true
                Layout.minimumHeight: 36
                Layout.maximumHeight: 36
            }
            TextRows {
                objectName: "rows"
                Layout.fillWidth: true
                first.text: "Recherche en cours"
                second.text: "Patiente un instant, la liste des joueurs arrive."
            }
            Item {
                objectName: "after"
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }

    function test_two_one_line_texts_stack_two_pixels_apart() {
        const rows = createTemporaryObject(rows_component, test_case)
        const first = findChild(rows, "first")
        const second = findChild(rows, "second")
        compare(first.lineCount, 1)
        compare(second.lineCount, 1)
        verify(first.height > 0)
        compare(first.y, 0)
        compare(second.y, first.height + 2)
        compare(rows.implicitHeight, first.height + second.height + 2)
        compare(rows.Layout.minimumHeight, rows.implicitHeight)
        compare(rows.Layout.preferredHeight, rows.implicitHeight)
        compare(rows.Layout.fillHeight, false)
    }

    function test_a_wrapping_second_text_grows_by_one_line() {
        const rows = createTemporaryObject(rows_component, test_case)
        const first = findChild(rows, "first")
        const second = findChild(rows, "second")
        const one_line = second.height
        const before = rows.implicitHeight
        // Narrower than "Patiente un instant." but wide enough for each half.
        rows.width = Math.ceil(second.implicitWidth * 0.75)
        compare(first.lineCount, 1)
        compare(second.lineCount, 2)
        fuzzyCompare(second.height, 2 * one_line, 1)
        fuzzyCompare(rows.implicitHeight, before + one_line, 1)
        compare(second.y, first.height + 2)
        compare(rows.implicitHeight, first.height + second.height + 2)
    }

    function test_both_texts_take_the_column_width() {
        const rows = createTemporaryObject(rows_component, test_case)
        compare(findChild(rows, "first").width, 400)
        compare(findChild(rows, "second").width, 400)
        rows.width = 120
        compare(findChild(rows, "first").width, 120)
        compare(findChild(rows, "second").width, 120)
    }

    function test_a_layout_gives_it_its_measured_height() {
        const stack = createTemporaryObject(stack_component, test_case)
        const rows = findChild(stack, "rows")
        const after = findChild(stack, "after")
        TestHooks.frame_shown(stack)
        compare(rows.y, 36 + 8)
        compare(rows.width, 400)
        compare(rows.height, rows.implicitHeight)
        compare(after.y, rows.y + rows.height + 8)
        // Narrowing the block wraps the longer text and pushes what follows.
        const before = rows.height
        stack.width = 180
        TestHooks.frame_shown(stack)
        verify(findChild(rows, "second").lineCount > 1)
        verify(rows.height > before)
        compare(rows.height, rows.implicitHeight)
        compare(after.y, rows.y + rows.height + 8)
    }

    function test_texts_show_markup_as_typed() {
        const rows = createTemporaryObject(rows_component, test_case)
        const first = findChild(rows, "first")
        const second = findChild(rows, "second")
        second.text = "x"
        const short_width = second.implicitWidth
        first.text = "<b>x</b>"
        second.text = "<b>x</b>"
        verify(first.implicitWidth > short_width * 4)
        verify(second.implicitWidth > short_width * 4)
        compare(first.Accessible.name, "<b>x</b>")
    }
}

import QtQuick
import QtQuick.Layouts
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "ColumnTitle"
    when: windowShown
    visible: true
    width: 600
    height: 200

    Component {
        id: title_component

        ColumnTitle { height: 32 }
    }

    Component {
        id: row_component

        RowLayout {
            spacing: 0
            height: 32
            ColumnTitle { objectName: "first"; text: "VICTOIRES"; Layout.fillHeight: true }
            ColumnTitle { objectName: "second"; text: "KDA"; align_end: true; Layout.fillHeight: true }
            Item { Layout.fillWidth: true }
        }
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make(properties) {
        const title = createTemporaryObject(title_component, test_case, properties)
        TestHooks.frame_shown(title)
        return title
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function test_caption_is_the_small_heading() {
        const title = make({ text: "JOUEUR", width: 168 })
        const caption = findChild(title, "caption")
        compare(caption.text, "JOUEUR")
        compare(caption.font.family, "Jost")
        compare(caption.font.pixelSize, 11)
        compare(caption.font.weight, 700)
        fuzzyCompare(caption.font.letterSpacing, 1.2, 1 / 64)
        compare(caption.verticalAlignment, Text.AlignVCenter)
        compare(caption.height, 32)
        compare(caption.y, 0)
    }

    function test_placement_in_its_column_data() {
        return [
            { tag: "wide, start", text: "JOUEUR", width: 168, end: false },
            { tag: "wide, end", text: "K / D / A", width: 168, end: true },
            { tag: "exact, end", text: "ÂMES", width: -1, end: true },
            { tag: "narrow, start", text: "OBJETS FINAUX", width: 40, end: false },
            { tag: "narrow, end", text: "K / D / A MOYENS", width: 40, end: true },
        ]
    }

    function test_placement_in_its_column(data) {
        const title = make({ text: data.text, align_end: data.end })
        const caption = findChild(title, "caption")
        const natural = caption.implicitWidth
        title.width = data.width < 0 ? natural : data.width
        compare(caption.lineCount, 1)
        if (title.width >= natural) {
            compare(caption.width, natural)
            verify(!caption.truncated)
            if (data.end)
                compare(caption.x + caption.width, title.width)
            else
                compare(caption.x, 0)
        } else {
            // Cut to the column, whichever edge it keeps.
            compare(caption.x, 0)
            compare(caption.width, title.width)
            verify(caption.truncated)
        }
    }

    function test_switching_alignment_moves_the_caption() {
        const title = make({ text: "DATE", width: 116 })
        const caption = findChild(title, "caption")
        compare(caption.x, 0)
        title.align_end = true
        compare(caption.x, 116 - caption.implicitWidth)
        title.text = "DURÉE"
        compare(caption.x, 116 - caption.implicitWidth)
    }

    function test_colour_by_appearance() {
        const title = make({ text: "N°", width: 56 })
        const caption = findChild(title, "caption")
        const x = caption.x
        const width = caption.width
        same_colour(caption.color, "#463E32", "day")
        TestHooks.set(Theme, "is_night", true)
        same_colour(caption.color, "#C4B8A2", "night")
        compare(caption.x, x)
        compare(caption.width, width)
    }

    function test_reported_as_one_text() {
        const title = make({ text: "MATCHS", width: 84 })
        compare(title.Accessible.role, Accessible.StaticText)
        compare(title.Accessible.name, "MATCHS")
        verify(findChild(title, "caption").Accessible.ignored)
    }

    function test_the_caption_follows_its_translated_text() {
        const title = make({ width: 120 })
        title.text = Qt.binding(() => Labels.pick("AVEC MOI", "WITH ME"))
        compare(title.Accessible.name, "AVEC MOI")
        TestHooks.set(AppInfo, "language_index", 1)
        compare(findChild(title, "caption").text, "WITH ME")
        compare(title.Accessible.name, "WITH ME")
    }

    function test_layout_constraints_in_a_header_row() {
        const row = createTemporaryObject(row_component, test_case)
        const first = findChild(row, "first")
        const second = findChild(row, "second")
        const first_caption = findChild(first, "caption")
        TestHooks.frame_shown(row)
        // Side by side at their natural widths, never stretched.
        row.width = 500
        tryCompare(first, "width", first_caption.implicitWidth)
        fuzzyCompare(second.x, first.width, 1)
        compare(first.Layout.preferredWidth, first_caption.implicitWidth)
        verify(first.Layout.minimumWidth > 0 && first.Layout.minimumWidth < first_caption.implicitWidth / 2,
               "minimum " + first.Layout.minimumWidth)
        // A short caption never asks for less than itself.
        const short_title = make({ text: "N" })
        verify(short_title.Layout.minimumWidth <= findChild(short_title, "caption").implicitWidth)
        // A name column that takes the row's free width shrinks, when the row
        // is squeezed, down to its reported minimum and cuts its text.
        first.Layout.fillWidth = true
        row.width = second.Layout.preferredWidth + first.Layout.minimumWidth + 10
        tryVerify(() => first.width < first_caption.implicitWidth)
        verify(first_caption.truncated)
        compare(first_caption.lineCount, 1)
    }
}

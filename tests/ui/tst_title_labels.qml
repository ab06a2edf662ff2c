import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "TitleLabels"
    when: windowShown
    visible: true
    width: 400
    height: 200

    Component { id: strong_label; StrongLabel {} }
    Component { id: title_label; TitleLabel {} }
    Component { id: detail_title; DetailTitle {} }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function each_style() {
        return [
            { tag: "StrongLabel", component: strong_label },
            { tag: "TitleLabel", component: title_label },
            { tag: "DetailTitle", component: detail_title },
        ]
    }

    function test_typography_data() {
        return [
            { tag: "StrongLabel", component: strong_label, family: "Hanken Grotesk", size: 13, weight: 600, spacing: 0 },
            { tag: "TitleLabel", component: title_label, family: "Jost", size: 13, weight: 800, spacing: 1.2 },
            { tag: "DetailTitle", component: detail_title, family: "Hanken Grotesk", size: 18, weight: 700, spacing: 0 },
        ]
    }

    function test_typography(data) {
        const label = createTemporaryObject(data.component, test_case, { text: "Haze" })
        compare(label.font.family, data.family)
        compare(label.font.pixelSize, data.size)
        compare(label.font.weight, data.weight)
        // Fonts keep letter spacing in 1/64 px steps: 1.2 is stored as 1.1875.
        fuzzyCompare(label.font.letterSpacing, data.spacing, 1 / 64)
        compare(label.horizontalAlignment, Text.AlignLeft)
        compare(label.verticalAlignment, Text.AlignVCenter)
        compare(label.wrapMode, Text.NoWrap)
        compare(label.elide, Text.ElideRight)
        compare(label.Accessible.role, Accessible.StaticText)
        compare(label.Accessible.name, "Haze")
        // The bundled font files must hold the weight asked for, or the text
        // would be drawn in a synthesised or fallback face.
        verify(TestHooks.fonts_registered)
        compare(label.fontInfo.family, data.family)
        compare(label.fontInfo.weight, data.weight)
    }

    function test_default_colour_follows_the_appearance_data() {
        return each_style()
    }

    function test_default_colour_follows_the_appearance(data) {
        const label = createTemporaryObject(data.component, test_case, { text: "Haze" })
        const fixed = createTemporaryObject(data.component, test_case, { text: "Haze", color: "#F4E9D3" })
        same_colour(label.color, "#16130F", "day")
        TestHooks.set(Theme, "is_night", true)
        same_colour(label.color, "#F1E6D0", "night")
        same_colour(fixed.color, "#F4E9D3", "a host's own colour at night")
        TestHooks.set(Theme, "is_night", false)
        same_colour(label.color, "#16130F", "day again")
        same_colour(fixed.color, "#F4E9D3", "a host's own colour by day")
    }

    // Names come from outside and must show as typed, never as markup.
    function test_markup_in_a_name_shows_as_plain_text_data() {
        return each_style()
    }

    function test_markup_in_a_name_shows_as_plain_text(data) {
        const marked = createTemporaryObject(data.component, test_case, { text: "<b>Bob</b><br><img src=\"x.png\">" })
        const plain = createTemporaryObject(data.component, test_case, { text: "Bob" })
        compare(marked.lineCount, 1)
        verify(marked.implicitWidth > plain.implicitWidth * 4, marked.implicitWidth + " vs " + plain.implicitWidth)
    }

    function test_a_long_text_ends_with_an_ellipsis_on_one_line_data() {
        return each_style()
    }

    function test_a_long_text_ends_with_an_ellipsis_on_one_line(data) {
        const label = createTemporaryObject(data.component, test_case,
                                            { text: "Un nom bien plus long que sa colonne", width: 80 })
        verify(label.truncated)
        compare(label.lineCount, 1)
        compare(label.width, 80)
    }

    function test_an_empty_text_keeps_the_line_height_data() {
        return each_style()
    }

    function test_an_empty_text_keeps_the_line_height(data) {
        const empty = createTemporaryObject(data.component, test_case, { text: "" })
        const filled = createTemporaryObject(data.component, test_case, { text: "Haze" })
        verify(filled.implicitHeight > 0)
        compare(empty.implicitHeight, filled.implicitHeight)
        compare(empty.implicitWidth, 0)
    }

    function test_title_letter_spacing_is_added_at_every_size_data() {
        return [{ tag: "13 px", size: 13 }, { tag: "18 px", size: 18 }]
    }

    function test_title_letter_spacing_is_added_at_every_size(data) {
        const text = "HÉROS JOUÉS"
        const spaced = createTemporaryObject(title_label, test_case, { text: text, "font.pixelSize": data.size })
        const tight = createTemporaryObject(title_label, test_case,
                                            { text: text, "font.pixelSize": data.size, "font.letterSpacing": 0 })
        // One spacing for each pair of characters, give or take the last.
        const gaps = text.length - 1
        const added = spaced.implicitWidth - tight.implicitWidth
        verify(added >= gaps * 1.1875 - 0.5 && added <= (gaps + 1) * 1.1875 + 0.5, "added " + added)
    }
}

import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "TextLabels"
    when: windowShown
    visible: true
    width: 400
    height: 200

    Component { id: text_label; TextLabel {} }
    Component { id: heading_label; HeadingLabel {} }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
    }

    function test_house_style_data() {
        return [
            { tag: "TextLabel", component: text_label, family: "Hanken Grotesk", weight: 500, spacing: 0 },
            { tag: "HeadingLabel", component: heading_label, family: "Jost", weight: 700, spacing: 1.2 },
        ]
    }

    function test_house_style(data) {
        const label = createTemporaryObject(data.component, test_case, { text: "Haze" })
        compare(label.font.family, data.family)
        compare(label.font.pixelSize, 11)
        compare(label.font.weight, data.weight)
        // Fonts keep letter spacing in 1/64 px steps: 1.2 is stored as 1.1875.
        fuzzyCompare(label.font.letterSpacing, data.spacing, 1 / 64)
        compare(label.font.italic, false)
        compare(label.verticalAlignment, Text.AlignVCenter)
        compare(label.horizontalAlignment, Text.AlignLeft)
        compare(label.wrapMode, Text.NoWrap)
        compare(label.elide, Text.ElideRight)
    }

    function test_default_colour_follows_the_appearance_data() {
        return [
            { tag: "TextLabel", component: text_label },
            { tag: "HeadingLabel", component: heading_label },
        ]
    }

    function test_default_colour_follows_the_appearance(data) {
        const label = createTemporaryObject(data.component, test_case, { text: "Haze" })
        verify(Qt.colorEqual(label.color, "#463E32"), "day " + label.color)
        TestHooks.set(Theme, "is_night", true)
        verify(Qt.colorEqual(label.color, "#C4B8A2"), "night " + label.color)
    }

    // Outside text such as a player name must show as typed, never as markup.
    function test_markup_in_a_name_shows_as_plain_text_data() {
        return [
            { tag: "TextLabel", component: text_label },
            { tag: "HeadingLabel", component: heading_label },
        ]
    }

    function test_markup_in_a_name_shows_as_plain_text(data) {
        const marked = createTemporaryObject(data.component, test_case, { text: "<b>Bob</b><br>x" })
        const plain = createTemporaryObject(data.component, test_case, { text: "Bob" })
        const literal = createTemporaryObject(data.component, test_case, { text: "<b>Bob</b><br>x" })
        literal.textFormat = Text.PlainText
        compare(marked.lineCount, 1)
        verify(marked.implicitWidth > plain.implicitWidth * 3)
        fuzzyCompare(marked.implicitWidth, literal.implicitWidth, 0.5)
    }

    function test_text_wider_than_the_label_is_elided() {
        const label = createTemporaryObject(text_label, test_case,
                                            { text: "A caption much wider than its label", width: 60 })
        verify(label.truncated)
        compare(label.lineCount, 1)
    }

    function test_wrapping_label_breaks_between_words_and_grows() {
        const label = createTemporaryObject(text_label, test_case,
                                            { text: "Several words that cannot fit on one line", width: 80 })
        const one_line = label.implicitHeight
        label.wrapMode = Text.WordWrap
        label.elide = Text.ElideNone
        verify(label.lineCount > 1)
        verify(!label.truncated)
        verify(label.implicitHeight >= one_line * label.lineCount - 1)
    }
}

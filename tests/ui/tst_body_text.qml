import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "BodyText"
    when: windowShown
    visible: true
    width: 600
    height: 300

    Component { id: body_text; BodyText {} }
    Component { id: number_text; NumberText {} }

    // What shows through where a text draws nothing.
    Rectangle {
        id: backdrop

        width: 400
        height: 100
        color: "#000000"
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    // The x of the leftmost and rightmost columns holding a lit pixel.
    function ink_columns(item) {
        const image = grabImage(item)
        let first = -1
        let last = -1
        for (let x = 0; x < image.width; ++x) {
            for (let y = 0; y < image.height; ++y) {
                const pixel = image.pixel(x, y)
                if (pixel.r + pixel.g + pixel.b > 0.3) {
                    if (first < 0)
                        first = x
                    last = x
                    break
                }
            }
        }
        return { first: first, last: last }
    }

    function test_house_style_data() {
        return [
            { tag: "BodyText", component: body_text, weight: 400, alignment: Text.AlignLeft },
            { tag: "NumberText", component: number_text, weight: 600, alignment: Text.AlignRight },
        ]
    }

    function test_house_style(data) {
        const label = createTemporaryObject(data.component, test_case, { text: "1 234" })
        compare(label.font.family, "Hanken Grotesk")
        compare(label.font.pixelSize, 13)
        compare(label.font.weight, data.weight)
        compare(label.font.italic, false)
        compare(label.font.letterSpacing, 0)
        compare(label.horizontalAlignment, data.alignment)
        compare(label.verticalAlignment, Text.AlignVCenter)
        compare(label.wrapMode, Text.NoWrap)
        compare(label.elide, Text.ElideRight)
        compare(label.Accessible.role, Accessible.StaticText)
        compare(label.Accessible.name, "1 234")
    }

    function test_default_colour_follows_the_appearance_data() {
        return [
            { tag: "BodyText", component: body_text, day: "#463E32", night: "#C4B8A2" },
            { tag: "NumberText", component: number_text, day: "#16130F", night: "#F1E6D0" },
        ]
    }

    function test_default_colour_follows_the_appearance(data) {
        const label = createTemporaryObject(data.component, test_case, { text: "12" })
        same_colour(label.color, data.day, "day")
        TestHooks.set(Theme, "is_night", true)
        same_colour(label.color, data.night, "night")
    }

    function test_a_colour_bound_by_the_host_stays_data() {
        return [
            { tag: "BodyText", component: body_text },
            { tag: "NumberText", component: number_text },
        ]
    }

    function test_a_colour_bound_by_the_host_stays(data) {
        const label = createTemporaryObject(data.component, test_case, { text: "12", color: "#7FE3B4" })
        TestHooks.set(Theme, "is_night", true)
        same_colour(label.color, "#7FE3B4", "night")
        TestHooks.set(Theme, "is_night", false)
        same_colour(label.color, "#7FE3B4", "day")
    }

    // Player, hero and item names pass through these texts.
    function test_markup_shows_as_typed_data() {
        return [
            { tag: "BodyText", component: body_text },
            { tag: "NumberText", component: number_text },
        ]
    }

    function test_markup_shows_as_typed(data) {
        const marked = createTemporaryObject(data.component, test_case, { text: "<b>Bob</b><img src=\"x.png\">" })
        const plain = createTemporaryObject(data.component, test_case, { text: "Bob" })
        compare(marked.lineCount, 1)
        verify(marked.implicitWidth > plain.implicitWidth * 4,
               "markup drawn as text: " + marked.implicitWidth + " against " + plain.implicitWidth)
    }

    function test_number_sits_against_the_right_edge() {
        const label = createTemporaryObject(number_text, backdrop,
                                            { text: "42", width: 116, height: 44, color: "#FFFFFF" })
        TestHooks.frame_shown(label)
        const ink = ink_columns(label)
        verify(ink.first > 116 - label.implicitWidth - 2, "figure starts at " + ink.first)
        verify(ink.last >= 116 - 3, "figure ends at " + ink.last)
    }

    function test_a_narrow_number_is_elided_and_stays_right_aligned() {
        const label = createTemporaryObject(number_text, backdrop,
                                            { text: "1 234 567 890", width: 40, height: 44, color: "#FFFFFF" })
        TestHooks.frame_shown(label)
        verify(label.truncated)
        compare(label.lineCount, 1)
        const ink = ink_columns(label)
        verify(ink.first >= 0 && ink.last < 40, "ink within the cell: " + ink.first + " to " + ink.last)
        verify(ink.last >= 40 - 4, "ellipsis against the right edge, ends at " + ink.last)
    }

    function test_a_centred_paragraph_wraps_and_never_elides() {
        const label = createTemporaryObject(body_text, test_case, {
            text: "L'API Deadlock n'a pas répondu comme prévu. Réessaie dans quelques instants.",
            width: 160,
            horizontalAlignment: Text.AlignHCenter,
            wrapMode: Text.WordWrap,
            elide: Text.ElideNone
        })
        verify(label.lineCount > 2, "lines: " + label.lineCount)
        verify(!label.truncated)
        verify(label.implicitHeight >= label.lineCount * 13)
    }

    function test_an_empty_text_draws_nothing_and_keeps_its_height() {
        const label = createTemporaryObject(body_text, backdrop, { text: "", width: 84, height: 44 })
        TestHooks.frame_shown(label)
        compare(label.height, 44)
        compare(ink_columns(label).first, -1)
    }
}

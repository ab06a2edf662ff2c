import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "PageFrame"
    when: windowShown
    visible: true
    width: 1000
    height: 600

    Component { id: frame_component; PageFrame { title: "PROFIL" } }
    Component { id: ornament_component; BackgroundOrnament {} }

    TextMetrics { id: ellipsis; font.family: "Jost"; font.pixelSize: 24; font.weight: 800; font.letterSpacing: 2.4; text: "\u2026" }

    function cleanup() {
        Navigation.current_page = 0
        TestHooks.set(Theme, "is_night", false)
    }

    function make(properties) {
        const frame = createTemporaryObject(frame_component, test_case, properties)
        TestHooks.frame_shown(frame)
        return frame
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function subtitle_of(frame) {
        return findChild(frame, "subtitle_line").item
    }

    function test_card_keeps_its_dark_look_in_both_appearances_data() {
        return [ { tag: "day", night: false }, { tag: "night", night: true } ]
    }

    function test_card_keeps_its_dark_look_in_both_appearances(data) {
        TestHooks.set(Theme, "is_night", data.night)
        const frame = make({ width: 500 })
        compare(frame.height, 66)
        const background = findChild(frame, "background")
        compare([background.x, background.y, background.width, background.height], [0, 0, 500, 66])
        compare(background.radius, 3)
        compare(background.border.width, 0)
        same_colour(background.color, "#16130F", "background")

        const line = findChild(frame, "inner_line")
        compare([line.x, line.y, line.width, line.height], [3, 3, 494, 60])
        compare(line.radius, 3)
        compare(line.border.width, 1)
        same_colour(line.border.color, "#4DF4E9D3", "inner line")
        compare(line.color.a, 0)

        same_colour(findChild(frame, "title").color, "#F4E9D3", "title")
        const left = findChild(frame, "left_bars")
        const right = findChild(frame, "right_bars")
        compare([left.x, left.y, left.mirrored], [12, 23, false])
        compare([right.x, right.y, right.mirrored], [500 - 56, 23, true])
        same_colour(left.children[0].color, "#C2B6A0", "bars")
    }

    function test_title_block_takes_the_width_between_the_marks() {
        const frame = make({ width: 700 })
        const block = findChild(frame, "title_block")
        compare([block.x, block.width, block.height], [72, 556, 66])
        const title = findChild(frame, "title")
        compare(title.width, 556)
        compare(title.font.family, "Jost")
        compare(title.font.pixelSize, 24)
        compare(title.font.weight, 800)
        fuzzyCompare(title.font.letterSpacing, 2.4, 1 / 64)
        compare(title.horizontalAlignment, Text.AlignHCenter)
        compare(title.textFormat, Text.PlainText)
    }

    function test_width_constraints_follow_the_title_block_data() {
        return [
            { tag: "title only", subtitle: "" },
            { tag: "longer subtitle", subtitle: "FICHES DE JOUEURS · RANG · HÉROS JOUÉS · ET BIEN PLUS ENCORE" },
            { tag: "short subtitle", subtitle: "·" },
        ]
    }

    function test_width_constraints_follow_the_title_block(data) {
        const frame = make({ width: 900, subtitle: data.subtitle })
        const title = findChild(frame, "title")
        const sub = subtitle_of(frame)
        const title_width = Math.ceil(title.implicitWidth)
        const sub_width = sub ? Math.ceil(sub.implicitWidth) : 0
        compare(frame.preferred_width, Math.max(title_width, sub_width) + 144)
        // The title can shrink to an ellipsis, the subtitle never shrinks.
        compare(frame.minimum_width, Math.max(Math.min(title_width, Math.ceil(ellipsis.advanceWidth)), sub_width) + 144)
        compare(frame.maximum_width, Infinity)
        compare(frame.implicitWidth, frame.preferred_width)
    }

    function test_subtitle_exists_only_while_not_empty_data() {
        return [
            { tag: "empty", subtitle: "", shown: false },
            { tag: "one blank", subtitle: " ", shown: true },
            { tag: "text", subtitle: "FICHES DE JOUEURS · RANG · HÉROS JOUÉS", shown: true },
        ]
    }

    function test_subtitle_exists_only_while_not_empty(data) {
        const frame = make({ width: 700, subtitle: data.subtitle })
        const title = findChild(frame, "title")
        const sub = subtitle_of(frame)
        compare(sub !== null, data.shown)
        if (!data.shown) {
            fuzzyCompare(title.y, (66 - title.height) / 2, 0.001)
            return
        }
        compare(sub.text, data.subtitle)
        compare(sub.font.family, "Hanken Grotesk")
        compare(sub.font.pixelSize, 13)
        compare(sub.width, 556)
        compare(sub.Accessible.role, Accessible.StaticText)
        compare(sub.Accessible.name, data.subtitle)
        const line_top = sub.mapToItem(frame, 0, 0).y
        compare(line_top, title.y + title.height + 2)
        fuzzyCompare(title.y, (66 - (title.height + 2 + sub.height)) / 2, 0.001)
    }

    function test_subtitle_comes_and_goes_with_its_text() {
        const frame = make({ width: 700 })
        const title = findChild(frame, "title")
        const centred_alone = title.y
        frame.subtitle = "SOUS-TITRE"
        verify(subtitle_of(frame) !== null)
        verify(title.y < centred_alone)
        frame.subtitle = ""
        compare(subtitle_of(frame), null)
        compare(title.y, centred_alone)
    }

    function test_a_title_too_wide_is_elided() {
        const frame = make({ width: 260, title: "PARAMÈTRES AVANCÉS DE L'APPLICATION" })
        const title = findChild(frame, "title")
        verify(title.truncated)
        compare(title.lineCount, 1)
        compare(title.Accessible.role, Accessible.StaticText)
        compare(title.Accessible.name, "PARAMÈTRES AVANCÉS DE L'APPLICATION")
    }

    function test_a_subtitle_too_wide_is_clipped_without_an_ellipsis() {
        const frame = make({ width: 260, subtitle: "FICHES DE JOUEURS · RANG · HÉROS JOUÉS" })
        const sub = subtitle_of(frame)
        verify(sub.implicitWidth > sub.width)
        compare(sub.elide, Text.ElideNone)
        compare(sub.wrapMode, Text.NoWrap)
        verify(sub.clip)
        verify(!sub.truncated)
        compare(sub.lineCount, 1)
    }

    function test_texts_that_fit_stay_centred() {
        const frame = make({ width: 700, subtitle: "SOUS-TITRE" })
        compare(findChild(frame, "title").horizontalAlignment, Text.AlignHCenter)
        compare(subtitle_of(frame).horizontalAlignment, Text.AlignHCenter)
    }

    function test_subtitle_takes_the_accent_of_the_open_page_data() {
        return [
            { tag: "Profil", page: 0, colour: "#5DB7DE" },
            { tag: "Historique", page: 1, colour: "#F2AE2B" },
            { tag: "Héros", page: 2, colour: "#BC80EA" },
            { tag: "Amis", page: 3, colour: "#A0D658" },
            { tag: "Paramètres", page: 4, colour: "#BEBBB3" },
            { tag: "À propos", page: 5, colour: "#BEBBB3" },
        ]
    }

    function test_subtitle_takes_the_accent_of_the_open_page(data) {
        const frame = make({ width: 700, subtitle: "SOUS-TITRE" })
        const sub = subtitle_of(frame)
        // The line shown follows a page switch without being re-created.
        Navigation.current_page = data.page
        compare(subtitle_of(frame), sub)
        same_colour(sub.color, data.colour, "day")
        TestHooks.set(Theme, "is_night", true)
        same_colour(sub.color, data.colour, "night")
    }

    function test_ornament_is_a_tinted_ring_drawing_data() {
        return [
            { tag: "day", night: false, colour: "#0F16130F" },
            { tag: "night", night: true, colour: "#0AF4E9D3" },
        ]
    }

    function test_ornament_is_a_tinted_ring_drawing(data) {
        const ornament = createTemporaryObject(ornament_component, test_case)
        compare([ornament.width, ornament.height], [460, 460])
        verify(String(ornament.source).endsWith("/icons/ring_ornament.svg"))
        compare(ornament.natural_size, Qt.size(460, 460))
        TestHooks.set(Theme, "is_night", data.night)
        same_colour(ornament.color, data.colour, "tint")
        compare(ornament.Accessible.role, Accessible.Graphic)
        compare(ornament.Accessible.name, "")
    }
}

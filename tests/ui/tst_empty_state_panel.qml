import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "EmptyStatePanel"
    when: windowShown
    visible: true
    width: 800
    height: 600

    readonly property string long_message: "Cherche un joueur par son pseudo, son SteamID64, son identifiant de compte ou l'adresse de son profil Steam pour ouvrir sa fiche et voir ses parties récentes."

    Component {
        id: panel_component

        EmptyStatePanel {
            title: "OUVRE UNE FICHE"
            message: "Rien à afficher."
        }
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
    }

    function parts(panel) {
        return { ornament: findChild(panel, "ornament"), heading: findChild(panel, "heading"),
                 paragraph: findChild(panel, "paragraph"), group: findChild(panel, "group") }
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    // The nine circles are the pages' ring drawing, 460 px across.
    function verify_ring_drawing(ornament) {
        verify(String(ornament.source).endsWith("/icons/ring_ornament.svg"), String(ornament.source))
        compare(ornament.natural_size, Qt.size(460, 460))
    }

    function test_preferred_size_holds_both_texts_on_one_line_each() {
        const panel = createTemporaryObject(panel_component, test_case)
        TestHooks.frame_shown(panel)
        const p = parts(panel)
        compare(panel.width, panel.implicitWidth)
        compare(p.heading.lineCount, 1)
        compare(p.paragraph.lineCount, 1)
        compare(panel.implicitHeight, p.heading.height + 12 + p.paragraph.height)
        compare(p.paragraph.mapToItem(panel, 0, 0).y, p.heading.height + 12)
    }

    function test_look_of_the_texts() {
        const panel = createTemporaryObject(panel_component, test_case, { title: "<b>A</b>", message: "<i>b</i>" })
        const p = parts(panel)
        compare(p.heading.text, "<b>A</b>")
        compare(p.paragraph.text, "<i>b</i>")
        compare(p.heading.textFormat, Text.PlainText)
        compare(p.paragraph.textFormat, Text.PlainText)
        compare(p.heading.font.family, "Jost")
        compare(p.heading.font.pixelSize, 18)
        compare(p.heading.font.weight, 800)
        compare(p.heading.horizontalAlignment, Text.AlignHCenter)
        compare(p.paragraph.font.family, "Hanken Grotesk")
        compare(p.paragraph.font.pixelSize, 13)
        compare(p.paragraph.font.weight, 400)
        compare(p.paragraph.horizontalAlignment, Text.AlignHCenter)
        compare(p.paragraph.elide, Text.ElideNone)
    }

    function test_a_long_message_wraps_within_520_px() {
        const panel = createTemporaryObject(panel_component, test_case, { message: long_message })
        TestHooks.frame_shown(panel)
        const p = parts(panel)
        compare(panel.implicitWidth, 520)
        compare(p.paragraph.width, 520)
        verify(p.paragraph.lineCount > 1)
        const one_line = createTemporaryObject(panel_component, test_case, { message: "x" })
        TestHooks.frame_shown(one_line)
        fuzzyCompare(panel.implicitHeight - one_line.implicitHeight,
                     (p.paragraph.lineCount - 1) * parts(one_line).paragraph.height, 1)
    }

    function test_message_is_centred_in_a_wide_panel() {
        const panel = createTemporaryObject(panel_component, test_case, { width: 700, height: 500, message: long_message })
        TestHooks.frame_shown(panel)
        const p = parts(panel)
        compare(p.paragraph.width, 520)
        compare(p.paragraph.mapToItem(panel, 0, 0).x, 90)
        compare(p.heading.width, 700)
        // The group of texts is centred vertically.
        compare(p.group.y, (500 - p.group.height) / 2)
    }

    function test_a_wide_title_wraps_in_a_narrow_panel() {
        const panel = createTemporaryObject(panel_component, test_case,
                                            { width: 150, title: "AUCUN HÉROS NE PORTE CE NOM" })
        TestHooks.frame_shown(panel)
        const p = parts(panel)
        verify(p.heading.lineCount > 1)
        compare(p.heading.width, 150)
        verify(p.paragraph.width <= 150)
    }

    function test_ornament_is_centred_and_overflows_data() {
        return [
            { tag: "small", width: 300, height: 200 },
            { tag: "large", width: 700, height: 560 },
        ]
    }

    function test_ornament_is_centred_and_overflows(data) {
        const panel = createTemporaryObject(panel_component, test_case, { width: data.width, height: data.height })
        TestHooks.frame_shown(panel)
        const o = parts(panel).ornament
        compare(o.width, 460)
        compare(o.height, 460)
        compare(o.x, (data.width - 460) / 2)
        compare(o.y, (data.height - 460) / 2)
        verify(!panel.clip)
        verify_ring_drawing(o)
    }

    function test_empty_texts_show_only_the_ornament() {
        const panel = createTemporaryObject(panel_component, test_case, { title: "", message: "", width: 400, height: 300 })
        TestHooks.frame_shown(panel)
        const p = parts(panel)
        compare(p.heading.text, "")
        compare(p.paragraph.text, "")
        verify_ring_drawing(p.ornament)
        verify(p.ornament.visible)
    }

    function test_night_and_day_colours_data() {
        return [
            { tag: "day", night: false, title: "#16130F", message: "#463E32", ornament: "#0F16130F" },
            { tag: "night", night: true, title: "#F1E6D0", message: "#C4B8A2", ornament: "#0AF4E9D3" },
        ]
    }

    function test_night_and_day_colours(data) {
        const panel = createTemporaryObject(panel_component, test_case)
        TestHooks.set(Theme, "is_night", data.night)
        const p = parts(panel)
        same_colour(p.heading.color, data.title, "title")
        same_colour(p.paragraph.color, data.message, "message")
        same_colour(p.ornament.color, data.ornament, "ornament")
    }
}

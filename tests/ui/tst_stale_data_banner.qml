import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "StaleDataBanner"
    when: windowShown
    visible: true
    width: 800
    height: 300

    Component {
        id: banner_component

        StaleDataBanner {
            width: 600
            text: Labels.fill(Labels.pick("Données enregistrées lors de la dernière consultation — {}",
                                          "Data saved the last time it was looked at — {}"),
                              Labels.error_title(UiErrorCode.NoConnection))
        }
    }

    Component {
        id: label_component

        BodyLabel {}
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make(properties) {
        const banner = createTemporaryObject(banner_component, test_case, properties)
        TestHooks.frame_shown(banner)
        return banner
    }

    function parts(banner) {
        return { background: findChild(banner, "background"), bar: findChild(banner, "bar"),
                 cell: findChild(banner, "icon_cell"), warning: findChild(banner, "warning"),
                 sentence: findChild(banner, "sentence") }
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function test_body_label_defaults() {
        const label = createTemporaryObject(label_component, test_case, { text: "<b>x</b>" })
        compare(label.textFormat, Text.PlainText)
        compare(label.text, "<b>x</b>")
        compare(label.font.family, "Hanken Grotesk")
        compare(label.font.pixelSize, 13)
        compare(label.font.weight, 400)
        compare(label.verticalAlignment, Text.AlignVCenter)
        compare(label.horizontalAlignment, Text.AlignLeft)
        compare(label.wrapMode, Text.NoWrap)
        compare(label.elide, Text.ElideRight)
        same_colour(label.color, "#16130F", "by day")
        TestHooks.set(Theme, "is_night", true)
        same_colour(label.color, "#F1E6D0", "by night")
    }

    function test_body_label_takes_host_overrides() {
        const label = createTemporaryObject(label_component, test_case,
                                            { text: "x", color: "#123456", elide: Text.ElideNone, wrapMode: Text.WordWrap })
        TestHooks.set(Theme, "is_night", true)
        same_colour(label.color, "#123456", "host colour")
        compare(label.elide, Text.ElideNone)
        compare(label.wrapMode, Text.WordWrap)
    }

    function test_geometry() {
        const banner = make({})
        const p = parts(banner)
        compare(banner.height, 32)
        compare(p.background.width, 600)
        compare(p.background.height, 32)
        compare(p.background.radius, 3)
        compare(p.background.border.width, 0)
        compare(p.bar.x, 0)
        compare(p.bar.y, 0)
        compare(p.bar.width, 4)
        compare(p.bar.height, 32)
        compare(p.cell.x, 16)
        compare(p.cell.width, 16)
        compare(p.warning.x, 0)
        compare(p.warning.y, 8)
        compare(p.warning.width, 16)
        compare(p.warning.height, 16)
        verify(p.warning.natural_size.width > 0, "the warning drawing loads")
        compare(p.sentence.x, 40)
        compare(p.sentence.y, 0)
        compare(p.sentence.height, 32)
        compare(p.sentence.width, p.sentence.implicitWidth)
        compare(banner.implicitWidth, Math.ceil(p.sentence.implicitWidth) + 52)
    }

    function test_the_sentence_follows_the_language() {
        const banner = make({})
        const p = parts(banner)
        compare(p.sentence.text, "Données enregistrées lors de la dernière consultation — Connexion impossible")
        TestHooks.set(AppInfo, "language_index", 1)
        compare(p.sentence.text, "Data saved the last time it was looked at — No connection")
        compare(banner.height, 32)
        compare(banner.width, 600)
    }

    function test_a_long_sentence_is_elided_and_the_rest_stays() {
        const banner = make({ width: 200 })
        const p = parts(banner)
        verify(p.sentence.truncated)
        compare(p.sentence.lineCount, 1)
        compare(p.sentence.width, 200 - 52)
        compare(p.cell.x, 16)
        compare(p.bar.width, 4)
    }

    function test_an_empty_text_still_shows_strip_bar_and_icon() {
        const banner = make({ text: "" })
        const p = parts(banner)
        verify(p.background.visible)
        verify(p.bar.visible)
        verify(p.warning.visible)
        compare(p.background.width, 600)
        compare(banner.implicitWidth, 52)
    }

    function test_night_and_day_colours_data() {
        return [
            { tag: "day", night: false, strip: "#80F4E9D3", text: "#16130F" },
            { tag: "night", night: true, strip: "#12F4E9D3", text: "#F1E6D0" },
        ]
    }

    function test_night_and_day_colours(data) {
        const p = parts(make({}))
        TestHooks.set(Theme, "is_night", data.night)
        same_colour(p.background.color, data.strip, "strip")
        same_colour(p.bar.color, data.text, "bar")
        same_colour(p.warning.color, data.text, "icon")
        same_colour(p.sentence.color, data.text, "sentence")
    }

    function test_the_banner_takes_no_input() {
        const banner = make({})
        const p = parts(banner)
        compare(banner.Accessible.role === Accessible.Button, false)
        // Nothing in the banner handles the pointer.
        for (const item of [banner, p.background, p.bar, p.cell, p.sentence])
            for (let i = 0; i < item.children.length; ++i)
                verify(item.children[i].pressed === undefined, "no touch area")
    }
}

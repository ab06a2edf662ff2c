import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "StatePanel"
    when: windowShown
    visible: true
    width: 800
    height: 600

    Component {
        id: panel_component

        StatePanel {
            error_code: UiErrorCode.NoConnection
        }
    }

    SignalSpy { id: retry_spy; signalName: "retry" }

    function init() {
        retry_spy.clear()
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make(properties) {
        const panel = createTemporaryObject(panel_component, test_case, properties)
        retry_spy.target = panel
        TestHooks.frame_shown(panel)
        return panel
    }

    function parts(panel) {
        return { warning: findChild(panel, "warning"), title: findChild(panel, "title"),
                 message: findChild(panel, "message"), button: findChild(panel, "retry_button"),
                 column: findChild(panel, "column") }
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function test_service_unavailable_for_codes_without_their_own_row_data() {
        return [ { tag: "0", code: UiErrorCode.None }, { tag: "4", code: UiErrorCode.ServiceUnavailable }, { tag: "11", code: 11 }, { tag: "200", code: 200 } ]
    }

    function test_service_unavailable_for_codes_without_their_own_row(data) {
        const panel = make({ error_code: data.code })
        const p = parts(panel)
        compare(p.title.text, "SERVICE INDISPONIBLE")
        compare(p.message.text, "L'API Deadlock n'a pas répondu comme prévu. Réessaie dans quelques instants.")
        TestHooks.set(AppInfo, "language_index", 1)
        compare(p.title.text, "SERVICE UNAVAILABLE")
    }

    function test_texts_follow_code_and_language_data() {
        return [
            { tag: "fr", index: 0, code: UiErrorCode.NotFound, title: "INTROUVABLE", message: "Aucune donnée ne correspond à cette recherche.", button: "Réessayer" },
            { tag: "en", index: 1, code: UiErrorCode.NotFound, title: "NOT FOUND", message: "No data fits this search.", button: "Try again" },
            { tag: "other", index: 5, code: UiErrorCode.NotFound, title: "INTROUVABLE", message: "Aucune donnée ne correspond à cette recherche.", button: "Réessayer" },
            { tag: "8 keeps retry", index: 0, code: UiErrorCode.SearchTooShort, title: "RECHERCHE TROP COURTE", message: "Saisis au moins trois caractères pour chercher un pseudo.", button: "Réessayer" },
            { tag: "9 keeps retry", index: 1, code: UiErrorCode.InvalidSteamIdentifier, title: "INVALID STEAM IDENTIFIER", message: "This number is neither a SteamID64 nor a valid account identifier.", button: "Try again" },
            { tag: "accents in capitals", index: 0, code: UiErrorCode.TooManyRequests, title: "TROP DE REQUÊTES", message: "L'API Deadlock limite le nombre de requêtes. Patiente un instant avant de réessayer.", button: "Réessayer" },
            { tag: "acute accents in capitals", index: 0, code: UiErrorCode.SteamKeyRefused, title: "CLÉ STEAM REFUSÉE", message: "Steam a refusé la clé enregistrée. Vérifie-la dans les paramètres.", button: "Réessayer" },
        ]
    }

    function test_texts_follow_code_and_language(data) {
        const panel = make({ error_code: UiErrorCode.NoConnection })
        const p = parts(panel)
        panel.error_code = data.code
        TestHooks.set(AppInfo, "language_index", data.index)
        compare(p.title.text, data.title)
        compare(p.message.text, data.message)
        compare(p.button.label, data.button)
        verify(p.button.visible)
        verify(p.button.enabled)
        verify(!p.button.primary)
    }

    function test_retry_raises_retry_once_per_click() {
        const panel = make({})
        const button = parts(panel).button
        mouseClick(button)
        compare(retry_spy.count, 1)
        mouseClick(button)
        compare(retry_spy.count, 2)
    }

    function test_column_geometry() {
        const panel = make({ error_code: UiErrorCode.NoConnection })
        const p = parts(panel)
        compare(panel.width, panel.implicitWidth)
        compare(p.warning.width, 28)
        compare(p.warning.height, 28)
        compare(p.warning.y, 0)
        verify(p.warning.natural_size.width > 0, "the warning drawing loads")
        const retry_icon = findChild(p.button, "icon")
        verify(retry_icon !== null)
        verify(retry_icon.natural_size.width > 0, "the retry drawing loads")
        compare(p.warning.x, (panel.width - 28) / 2)
        compare(p.title.y, 40)
        compare(p.message.y, 40 + p.title.height + 12)
        compare(p.button.y, p.message.y + p.message.height + 12 + 8)
        compare(p.button.height, 36)
        compare(p.button.x, (panel.width - p.button.width) / 2)
        compare(panel.implicitHeight, 28 + p.title.height + p.message.height + 44 + 3 * 12)
        compare(p.title.lineCount, 1)
        compare(p.message.lineCount, 1)
    }

    function test_a_long_message_wraps_within_520_px() {
        const short_panel = make({ error_code: UiErrorCode.NotFound })
        const panel = make({ error_code: UiErrorCode.SteamKeyRequired })
        const p = parts(panel)
        compare(p.message.width, 520)
        verify(p.message.lineCount > 1)
        compare(panel.implicitWidth, 520)
        fuzzyCompare(panel.implicitHeight - short_panel.implicitHeight,
                     (p.message.lineCount - 1) * parts(short_panel).message.height, 1)
        // Centred in a wider panel.
        panel.width = 700
        compare(p.message.x, 90)
        compare(p.message.horizontalAlignment, Text.AlignHCenter)
    }

    function test_a_narrow_panel_elides_the_title_and_keeps_the_button() {
        const panel = make({ error_code: UiErrorCode.LocalStorageUnavailable, width: 100 })
        const p = parts(panel)
        verify(p.title.truncated)
        compare(p.title.lineCount, 1)
        compare(p.button.width, p.button.implicitWidth)
        compare(p.button.x, 0)
        verify(p.message.width <= 100)
        verify(!p.message.truncated)
    }

    function test_look_of_the_texts() {
        const p = parts(make({}))
        compare(p.title.textFormat, Text.PlainText)
        compare(p.message.textFormat, Text.PlainText)
        compare(p.title.font.family, "Jost")
        compare(p.title.font.pixelSize, 18)
        compare(p.title.font.weight, 800)
        compare(p.title.horizontalAlignment, Text.AlignHCenter)
        compare(p.message.font.family, "Hanken Grotesk")
        compare(p.message.font.pixelSize, 13)
        compare(p.message.font.weight, 400)
        compare(p.message.elide, Text.ElideNone)
        compare(p.message.wrapMode, Text.WordWrap)
    }

    function test_night_and_day_colours_data() {
        return [
            { tag: "day", night: false, icon: "#8C2118", title: "#16130F", message: "#463E32" },
            { tag: "night", night: true, icon: "#FFA391", title: "#F1E6D0", message: "#C4B8A2" },
        ]
    }

    function test_night_and_day_colours(data) {
        const p = parts(make({}))
        TestHooks.set(Theme, "is_night", data.night)
        same_colour(p.warning.color, data.icon, "icon")
        same_colour(p.title.color, data.title, "title")
        same_colour(p.message.color, data.message, "message")
    }
}

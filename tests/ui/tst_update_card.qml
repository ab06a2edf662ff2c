import QtQuick
import QtTest
import Zendrift
import Zendrift.About
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "UpdateCard"
    when: windowShown
    visible: true
    width: 900
    height: 400

    Component { id: card_component; UpdateCard { width: 640 } }

    SignalSpy { id: check_spy; target: UpdateState; signalName: "check_for_update" }
    SignalSpy { id: install_spy; target: UpdateState; signalName: "install_update" }

    readonly property string page: "https://updates.zendrift.example/download"

    function init() {
        check_spy.clear()
        install_spy.clear()
        TestHooks.clear_opened_urls()
        TestHooks.set(UpdateState, "download_url", page)
        TestHooks.set(UpdateState, "can_install", true)
    }

    function cleanup() {
        TestHooks.set(UpdateState, "update_status", UpdateStatus.Idle)
        TestHooks.set(UpdateState, "update_error", UiErrorCode.None)
        TestHooks.set(UpdateState, "available_version", "")
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make(status, version, error) {
        TestHooks.set(UpdateState, "available_version", version)
        TestHooks.set(UpdateState, "update_error", error === undefined ? UiErrorCode.None : error)
        TestHooks.set(UpdateState, "update_status", status)
        const card = createTemporaryObject(card_component, test_case)
        TestHooks.frame_shown(card)
        return card
    }

    function slot_item(card, name) {
        return findChild(card, name).item
    }

    // The buttons shown, left to right, by their captions.
    function buttons(card) {
        const shown = []
        for (const name of ["install_button_slot", "check_button_slot", "download_page_slot"]) {
            const item = slot_item(card, name)
            if (item !== null)
                shown.push(name === "download_page_slot" ? findChild(item, "download_page_button").label : item.label)
        }
        return shown
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function test_each_status_data() {
        return [
            { tag: "0 idle", status: 0, version: "", text: "Cherche si une version plus récente existe.", failed: false, note: "", buttons: ["Vérifier"] },
            { tag: "1 checking", status: 1, version: "", text: "Recherche d'une mise à jour…", failed: false, note: "", buttons: [] },
            { tag: "2 up to date", status: 2, version: "", text: "Zendrift est à jour.", failed: false, note: "", buttons: ["Vérifier"] },
            { tag: "3 available", status: 3, version: "1.2.0", text: "La version 1.2.0 est disponible.", failed: false, note: "", buttons: ["Mettre à jour"] },
            { tag: "4 downloading", status: 4, version: "1.2.0", text: "Téléchargement de la version 1.2.0…", failed: false,
              note: "Zendrift se fermera pour l'installer, puis se rouvrira.", buttons: [] },
            { tag: "5 failed check", status: 5, version: "", error: UiErrorCode.NoConnection, text: "La mise à jour n'a pas abouti — Connexion impossible", failed: true,
              note: "", buttons: ["Vérifier", "Page de téléchargement"] },
            { tag: "5 failed download", status: 5, version: "1.2.0", error: UiErrorCode.NoConnection, text: "La mise à jour n'a pas abouti — Connexion impossible", failed: true,
              note: "", buttons: ["Mettre à jour", "Page de téléchargement"] },
            { tag: "6 installer refused", status: 6, version: "1.2.0", text: "Le système n'a pas laissé l'installateur se lancer.", failed: true,
              note: "L'installateur n'est pas signé, ce que certaines protections refusent. Télécharge-le depuis la page et lance-le toi-même.",
              buttons: ["Page de téléchargement"] },
            { tag: "above 6", status: 9, version: "", text: "Cherche si une version plus récente existe.", failed: true, note: "",
              buttons: ["Vérifier", "Page de téléchargement"] },
        ]
    }

    function test_each_status(data) {
        for (const night of [false, true]) {
            TestHooks.set(Theme, "is_night", night)
            const card = make(data.status, data.version, data.error)
            const line = findChild(card, "status_line")
            compare(line.text, data.text)
            compare(line.textFormat, Text.PlainText)
            compare(line.Accessible.name, data.text)
            same_colour(line.color, data.failed ? (night ? "#FFA391" : "#8C2118") : (night ? "#F1E6D0" : "#16130F"), "status line")
            const notes = ["restart_note_slot", "unsigned_note_slot"].map((name) => slot_item(card, name)).filter((item) => item !== null)
            compare(notes.map((note) => note.text), data.note === "" ? [] : [data.note])
            compare(buttons(card), data.buttons)
            // Buttons are 36 high and centred on the row; the row is as high
            // as the status column, or 36 with a button.
            const row = findChild(card, "status_row")
            const column = findChild(card, "status_column")
            compare(row.height, data.buttons.length > 0 ? Math.max(column.implicitHeight, 36) : column.implicitHeight)
            for (const name of ["install_button_slot", "check_button_slot"]) {
                const button = slot_item(card, name)
                if (button !== null) {
                    compare(button.height, 36)
                    fuzzyCompare(button.mapToItem(row, 0, 0).y, (row.height - 36) / 2, 0.5)
                }
            }
            // Nothing reaches past the card's width.
            for (const name of ["install_button_slot", "check_button_slot", "download_page_slot"]) {
                const item = slot_item(card, name)
                if (item !== null)
                    verify(item.mapToItem(card, item.width, 0).x <= 640 + 0.5, name)
            }
        }
    }

    function test_english_texts_data() {
        return [
            { tag: "available", status: 3, version: "2.0.1", text: "Version 2.0.1 is available.", buttons: ["Update"] },
            { tag: "failed", status: 5, version: "", error: UiErrorCode.NoConnection, text: "The update did not go through — No connection",
              buttons: ["Check", "Download page"] },
            { tag: "refused", status: 6, version: "2.0.1", text: "The system did not let the installer start.", buttons: ["Download page"] },
        ]
    }

    function test_english_texts(data) {
        TestHooks.set(AppInfo, "language_index", 1)
        const card = make(data.status, data.version, data.error)
        compare(findChild(card, "status_line").text, data.text)
        compare(findChild(card, "heading").text, "UPDATE")
        compare(buttons(card), data.buttons)
        // Back to French in place, the version kept.
        TestHooks.set(AppInfo, "language_index", 0)
        verify(findChild(card, "status_line").text !== data.text)
        compare(findChild(card, "heading").text, "MISE À JOUR")
    }

    function test_failure_title_of_unknown_codes_is_the_service_title() {
        const card = make(UpdateStatus.Failed, "", 0)
        const zero = findChild(card, "status_line").text
        TestHooks.set(UpdateState, "update_error", 40)
        compare(findChild(card, "status_line").text, zero)
        compare(zero, "La mise à jour n'a pas abouti — Service indisponible")
    }

    function test_clicks_data() {
        return [
            { tag: "Vérifier", status: 0, version: "", slot: "check_button_slot", can_install: true, checks: 1, installs: 0, opened: [] },
            { tag: "Mettre à jour", status: 3, version: "1.2.0", slot: "install_button_slot", can_install: true, checks: 0, installs: 1, opened: [] },
            { tag: "Mettre à jour without installing in place", status: 3, version: "1.2.0", slot: "install_button_slot", can_install: false,
              checks: 0, installs: 0, opened: [test_case.page] },
            { tag: "Page de téléchargement", status: 5, version: "1.2.0", slot: "download_page_slot", can_install: true,
              checks: 0, installs: 0, opened: [test_case.page] },
        ]
    }

    function test_clicks(data) {
        TestHooks.set(UpdateState, "can_install", data.can_install)
        const card = make(data.status, data.version)
        for (const by_action of [false, true]) {
            check_spy.clear()
            install_spy.clear()
            TestHooks.clear_opened_urls()
            let button = slot_item(card, data.slot)
            if (data.slot === "download_page_slot")
                button = findChild(button, "download_page_button")
            compare(button.Accessible.role, Accessible.Button)
            if (by_action)
                button.Accessible.pressAction()
            else
                mouseClick(button)
            compare([check_spy.count, install_spy.count], [data.checks, data.installs])
            compare(TestHooks.opened_urls, data.opened)
        }
    }

    // The handlers switch the status before the click returns: the clicked
    // button goes, and the version, once known, keeps "Vérifier" away.
    function test_a_pressed_button_gives_way_to_the_new_state() {
        const card = make(UpdateStatus.Idle, "")
        const checking = () => TestHooks.set(UpdateState, "update_status", UpdateStatus.Checking)
        UpdateState.check_for_update.connect(checking)
        mouseClick(slot_item(card, "check_button_slot"))
        UpdateState.check_for_update.disconnect(checking)
        compare(buttons(card), [])
        compare(findChild(card, "status_line").text, "Recherche d'une mise à jour…")
        TestHooks.set(UpdateState, "available_version", "3.0.0")
        TestHooks.set(UpdateState, "update_status", UpdateStatus.Available)
        compare(buttons(card), ["Mettre à jour"])
        TestHooks.set(UpdateState, "update_status", UpdateStatus.Downloading)
        compare(buttons(card), [])
        verify(slot_item(card, "restart_note_slot") !== null)
        TestHooks.set(UpdateState, "update_status", UpdateStatus.InstallerRefused)
        compare(slot_item(card, "restart_note_slot"), null)
        verify(slot_item(card, "unsigned_note_slot") !== null)
    }

    function test_a_long_failure_wraps_and_the_buttons_stay_centred() {
        const card = createTemporaryObject(card_component, test_case, { width: 380 })
        TestHooks.set(UpdateState, "available_version", "1.2.0")
        TestHooks.set(UpdateState, "update_error", UiErrorCode.NoConnection)
        TestHooks.set(UpdateState, "update_status", UpdateStatus.Failed)
        TestHooks.frame_shown(card)
        const line = findChild(card, "status_line")
        verify(line.lineCount > 1, "lines " + line.lineCount)
        compare(line.height, line.contentHeight)
        const row = findChild(card, "status_row")
        verify(row.height > 36)
        const page_button = findChild(slot_item(card, "download_page_slot"), "download_page_button")
        compare(page_button.height, 36)
        fuzzyCompare(page_button.mapToItem(row, 0, 0).y, (row.height - 36) / 2, 0.5)
        // The card's own height is the header's, 12 and the row's.
        fuzzyCompare(card.implicitHeight, findChild(card, "heading").parent.implicitHeight + 12 + row.implicitHeight, 0.5)
    }
}

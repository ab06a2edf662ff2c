import QtQuick
import QtTest
import Zendrift
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "SettingsPage"
    when: windowShown
    visible: true
    width: 1500
    height: 900

    Component { id: host_component; Item {} }
    Component { id: page_component; SettingsPage {} }

    SignalSpy { id: submit_spy; target: SettingsState; signalName: "steam_key_submitted" }

    TextMetrics { id: literal_path; font.family: "Hanken Grotesk"; font.pixelSize: 13; font.weight: 400 }

    function init() {
        submit_spy.clear()
    }

    function cleanup() {
        TestHooks.set(SettingsState, "config_path", "")
        TestHooks.set(SettingsState, "steam_key_saved", false)
        TestHooks.set(SettingsState, "my_account", "")
        TestHooks.set(SettingsState, "key_status", KeyStatus.NoChange)
        TestHooks.set(AppInfo, "language_index", 0)
        SettingsState.language_index = 0
    }

    function make(w, h) {
        const host = createTemporaryObject(host_component, test_case, { width: w, height: h })
        const page = page_component.createObject(host)
        waitForRendering(page)
        return page
    }

    // Items in tree order: each container before its contents.
    function in_tree_order(item, keep, found) {
        if (keep(item))
            found.push(item)
        for (let i = 0; i < item.children.length; ++i)
            in_tree_order(item.children[i], keep, found)
        return found
    }

    function section_titles(page) {
        return in_tree_order(page, (item) => item.objectName === "heading", []).map((heading) => heading.text)
    }

    function type_in(field, text) {
        const input = findChild(field, "input")
        input.forceActiveFocus()
        for (const character of text)
            keyClick(character)
    }

    function test_sections_in_order_data() {
        return [
            { tag: "fr", language: 0, titles: ["MON PROFIL", "LANGUE", "APPARENCE", "CLÉ STEAM WEB API", "FICHIER DE CONFIGURATION"],
              title: "PARAMÈTRES", subtitle: "MON PROFIL · LANGUE · APPARENCE" },
            { tag: "en", language: 1, titles: ["MY PROFILE", "LANGUAGE", "APPEARANCE", "STEAM WEB API KEY", "CONFIGURATION FILE"],
              title: "SETTINGS", subtitle: "MY PROFILE · LANGUAGE · APPEARANCE" },
            { tag: "other", language: 2, titles: ["MON PROFIL", "LANGUE", "APPARENCE", "CLÉ STEAM WEB API", "FICHIER DE CONFIGURATION"],
              title: "PARAMÈTRES", subtitle: "MON PROFIL · LANGUE · APPARENCE" },
        ]
    }

    function test_sections_in_order(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const page = make(968, 700)
        compare(section_titles(page), data.titles)
        const headings = in_tree_order(page, (item) => item.objectName === "heading", [])
        for (const heading of headings) {
            compare(heading.Accessible.role, Accessible.StaticText)
            compare(heading.Accessible.name, heading.text)
        }
        const rules = in_tree_order(page, (item) => item.objectName === "rule", [])
        compare(rules.length, 5)
        for (const rule of rules)
            compare(findChild(rule, "dots").Accessible.role, Accessible.Graphic)
        const frame = findChild(page, "page_frame")
        compare(findChild(frame, "title").text, data.title)
        compare(findChild(frame, "subtitle").text, data.subtitle)
    }

    function test_texts_of_the_sections_data() {
        return [
            { tag: "fr", language: 0,
              language_text: "Les textes, l'écriture des nombres et les noms des héros et des objets suivent la langue choisie.",
              notice: "Ces réglages sont conservés en clair dans ce fichier, sur cet ordinateur uniquement :",
              buttons: ["Enregistrer", "Effacer", "Obtenir une clé sur Steam"], placeholder: "Colle ta clé ici" },
            { tag: "en", language: 1,
              language_text: "The wording, the way numbers are written and the names of heroes and items follow the chosen language.",
              notice: "These settings are kept in plain text in this file, on this computer only:",
              buttons: ["Save", "Remove", "Get a key from Steam"], placeholder: "Paste your key here" },
        ]
    }

    function test_texts_of_the_sections(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const page = make(968, 700)
        for (const [name, text] of [["language_explanation", data.language_text], ["config_notice", data.notice]]) {
            const element = findChild(page, name)
            compare(element.text, text)
            compare(element.Accessible.role, Accessible.StaticText)
            compare(element.Accessible.name, text)
            compare(element.wrapMode, Text.WordWrap)
            compare(element.elide, Text.ElideNone)
        }
        const key_text = findChild(page, "key_explanation")
        verify(key_text.text.indexOf("steamcommunity.com/id/") > 0)
        compare(key_text.Accessible.name, key_text.text)
        const labels = ["save_button", "remove_button", "steam_key_button"].map((name) => findChild(page, name).Accessible.name)
        compare(labels, data.buttons)
        compare(findChild(findChild(page, "key_field"), "placeholder").text, data.placeholder)
    }

    function test_column_is_640_wide_data() {
        return [ { tag: "968", w: 968, h: 700 }, { tag: "1168", w: 1168, h: 800 }, { tag: "1492", w: 1492, h: 800 } ]
    }

    function test_column_is_640_wide(data) {
        const page = make(data.w, data.h)
        compare(page.width, data.w)
        const sections = findChild(page, "sections")
        compare(sections.width, 640)
        for (const section of Array.from(sections.children))
            compare(section.width, 640)
        compare(findChild(page, "settings_scroller").mapToItem(page, 0, 0), Qt.point(32, 114))
        const row = findChild(page, "key_row")
        const save = findChild(page, "save_button")
        const remove = findChild(page, "remove_button")
        const field = findChild(page, "key_field")
        compare(row.height, 36)
        // The buttons keep their own widths (the layout rounds them to
        // whole pixels) and the field takes the rest.
        fuzzyCompare(save.width, save.implicitWidth, 1)
        fuzzyCompare(remove.width, remove.implicitWidth, 1)
        fuzzyCompare(field.width + 8 + save.width + 8 + remove.width, 640, 0.01)
        fuzzyCompare(remove.x + remove.width, 640, 0.01)
    }

    function test_buttons_report_their_enabled_state() {
        const page = make(968, 700)
        const save = findChild(page, "save_button")
        const remove = findChild(page, "remove_button")
        const link = findChild(page, "steam_key_button")
        // Nothing typed and no key stored.
        compare([save.enabled, remove.enabled, link.enabled], [false, false, true])
        compare([save.Accessible.focusable, remove.Accessible.focusable, link.Accessible.focusable], [false, false, true])
        for (const button of [save, remove, link])
            compare(button.Accessible.role, Accessible.Button)
        type_in(findChild(page, "key_field"), "k")
        compare([save.enabled, save.Accessible.focusable], [true, true])
    }

    function test_submitting_the_key_data() {
        return [
            { tag: "Enter", typed: "abc", how: "enter", sent: "abc" },
            { tag: "Enter in an empty field", typed: "", how: "enter", sent: "" },
            { tag: "Enregistrer clicked", typed: "ab c", how: "save_click", sent: "ab c" },
            { tag: "Enregistrer by its default action", typed: "  ", how: "save_action", sent: "  " },
        ]
    }

    function test_submitting_the_key(data) {
        const page = make(968, 700)
        const field = findChild(page, "key_field")
        type_in(field, data.typed)
        compare(field.text, data.typed)
        if (data.how === "enter")
            keyClick(Qt.Key_Return)
        else if (data.how === "save_click")
            mouseClick(findChild(page, "save_button"))
        else
            findChild(page, "save_button").Accessible.pressAction()
        compare(submit_spy.count, 1)
        compare(submit_spy.signalArguments[0][0], data.sent)
        compare(field.text, "")
        // A click on the button takes no focus from the field.
        verify(field.has_focus)
    }

    function test_effacer_default_action_is_its_click_data() {
        return [
            { tag: "no key, click", saved: false, action: false, sent: null },
            { tag: "no key, default action", saved: false, action: true, sent: null },
            { tag: "stored key, click", saved: true, action: false, sent: "" },
            { tag: "stored key, default action", saved: true, action: true, sent: "" },
        ]
    }

    // Without a stored key the button is disabled: its default action, like
    // a click, submits nothing and leaves the typed text alone. With one,
    // both submit the empty text that removes it.
    function test_effacer_default_action_is_its_click(data) {
        TestHooks.set(SettingsState, "steam_key_saved", data.saved)
        const page = make(968, 700)
        const field = findChild(page, "key_field")
        type_in(field, "abc")
        const remove = findChild(page, "remove_button")
        compare(remove.enabled, data.saved)
        compare(remove.Accessible.focusable, data.saved)
        if (data.action)
            remove.Accessible.pressAction()
        else
            mouseClick(remove)
        if (data.sent === null) {
            compare(submit_spy.count, 0)
            compare(field.text, "abc")
        } else {
            compare(submit_spy.count, 1)
            compare(submit_spy.signalArguments[0][0], data.sent)
        }
    }

    function test_conditional_slots_data() {
        return [
            { tag: "nothing stored", account: "", status: KeyStatus.NoChange, slots: ["no_profile_slot"] },
            { tag: "own account", account: "76561198000000001", status: KeyStatus.NoChange, slots: ["my_profile_slot"] },
            { tag: "key accepted", account: "", status: KeyStatus.Written, slots: ["no_profile_slot", "key_status_slot"] },
            { tag: "key refused", account: "", status: KeyStatus.WriteFailed, slots: ["no_profile_slot", "key_error_slot"] },
            { tag: "restart needed", account: "", status: KeyStatus.NoChange, language: 1, slots: ["no_profile_slot", "restart_notice_slot"] },
        ]
    }

    function test_conditional_slots(data) {
        TestHooks.set(SettingsState, "my_account", data.account)
        TestHooks.set(SettingsState, "key_status", data.status)
        const page = make(968, 700)
        if (data.language !== undefined)
            SettingsState.language_index = data.language
        const all = ["no_profile_slot", "my_profile_slot", "restart_notice_slot", "key_status_slot", "key_error_slot"]
        const present = all.filter((name) => findChild(page, name).item !== null)
        compare(present.sort(), data.slots.slice().sort())
    }

    function test_key_field_is_masked() {
        const page = make(968, 700)
        const input = findChild(findChild(page, "key_field"), "input")
        compare(input.echoMode, TextInput.Password)
    }

    function test_config_path_is_plain_text_data() {
        return [
            { tag: "markup", path: "<b>x</b>" },
            { tag: "entity", path: "C:/Users/a&amp;b/config.toml" },
        ]
    }

    function test_config_path_is_plain_text(data) {
        TestHooks.set(SettingsState, "config_path", data.path)
        const page = make(968, 700)
        const path = findChild(page, "config_path")
        compare(path.text, data.path)
        compare(path.textFormat, Text.PlainText)
        compare(path.Accessible.name, data.path)
        // Drawn as typed: as wide as the literal characters.
        literal_path.text = data.path
        fuzzyCompare(path.implicitWidth, literal_path.advanceWidth, 1)
    }

    function test_a_long_path_breaks_between_characters() {
        TestHooks.set(SettingsState, "config_path", "C:/Users/" + "a".repeat(200) + "/config.toml")
        const page = make(968, 700)
        const path = findChild(page, "config_path")
        compare(path.width, 640)
        verify(path.lineCount > 1)
        verify(!path.truncated)
        compare(path.height, path.implicitHeight)
    }

    function test_restart_notice_follows_the_chosen_language() {
        const page = make(968, 700)
        const slot = findChild(page, "restart_notice_slot")
        compare(slot.item, null)
        SettingsState.language_index = 1
        verify(slot.item !== null)
        SettingsState.language_index = 0
        compare(slot.item, null)
        // No stored account: the note, not the card.
        verify(findChild(page, "no_profile_slot").item !== null)
        compare(findChild(page, "my_profile_slot").item, null)
        compare(findChild(page, "key_status_slot").item, null)
        compare(findChild(page, "key_error_slot").item, null)
    }

    function test_last_section_can_be_scrolled_into_view_data() {
        return [
            { tag: "smallest window", h: 700, must_scroll: false },
            { tag: "lower still", h: 400, must_scroll: true },
        ]
    }

    function test_last_section_can_be_scrolled_into_view(data) {
        TestHooks.set(SettingsState, "config_path", "C:/Users/" + "a".repeat(300) + "/config.toml")
        const page = make(968, data.h)
        const scroller = findChild(page, "settings_scroller")
        compare(scroller.height, data.h - 138)
        if (data.must_scroll)
            verify(scroller.contentHeight > scroller.height)
        scroller.contentY = Math.max(scroller.contentHeight - scroller.height, 0)
        const path = findChild(page, "config_path")
        const top = path.mapToItem(scroller, 0, 0).y
        verify(top >= 0, "top " + top)
        verify(top + path.height <= scroller.height + 0.5, "bottom " + (top + path.height) + " of " + scroller.height)
    }
}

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
    // As the window holds a page: a slot of the page area's size.
    Component { id: slot_component; Loader { active: false; sourceComponent: page_component } }

    SignalSpy { id: submit_spy; target: SettingsState; signalName: "steam_key_submitted" }
    SignalSpy { id: language_spy; target: SettingsState; signalName: "language_selected" }
    SignalSpy { id: appearance_spy; target: SettingsState; signalName: "appearance_selected" }
    SignalSpy { id: forget_spy; target: SettingsState; signalName: "forget_my_profile" }
    SignalSpy { id: open_spy; target: Navigation; signalName: "open_my_profile" }

    TextMetrics { id: literal_path; font.family: "Hanken Grotesk"; font.pixelSize: 13; font.weight: 400 }

    function init() {
        for (const spy of [submit_spy, language_spy, appearance_spy, forget_spy, open_spy])
            spy.clear()
        TestHooks.clear_opened_urls()
    }

    function cleanup() {
        TestHooks.set(SettingsState, "config_path", "")
        TestHooks.set(SettingsState, "steam_key_saved", false)
        TestHooks.set(SettingsState, "my_account", "")
        TestHooks.set(SettingsState, "key_status", KeyStatus.NoChange)
        TestHooks.set(SettingsState, "my_account_write_failed", false)
        TestHooks.set(AppInfo, "language_index", 0)
        TestHooks.set(SettingsState, "language_at_start", 0)
        TestHooks.set(Theme, "is_night", false)
        SettingsState.language_index = 0
        SettingsState.appearance_index = 0
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function scene_rect(item) {
        const corner = item.mapToItem(null, 0, 0)
        return { top: corner.y, bottom: corner.y + item.height, left: corner.x, right: corner.x + item.width }
    }

    function make(w, h) {
        const host = createTemporaryObject(host_component, test_case, { width: w, height: h })
        const page = page_component.createObject(host)
        TestHooks.frame_shown(page)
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
            { tag: "own account refused", account: "", status: KeyStatus.NoChange, profile_refused: true, slots: ["no_profile_slot", "my_profile_error_slot"] },
            { tag: "change of own account refused", account: "76561198000000001", status: KeyStatus.NoChange, profile_refused: true, slots: ["my_profile_slot", "my_profile_error_slot"] },
        ]
    }

    function test_conditional_slots(data) {
        TestHooks.set(SettingsState, "my_account", data.account)
        TestHooks.set(SettingsState, "key_status", data.status)
        TestHooks.set(SettingsState, "my_account_write_failed", data.profile_refused === true)
        const page = make(968, 700)
        if (data.language !== undefined)
            SettingsState.language_index = data.language
        const all = ["no_profile_slot", "my_profile_slot", "restart_notice_slot", "key_status_slot", "key_error_slot",
                     "my_profile_error_slot"]
        const present = all.filter((name) => findChild(page, name).item !== null)
        compare(present.sort(), data.slots.slice().sort())
    }

    function test_a_refused_own_profile_shows_the_storage_note_under_the_profile() {
        TestHooks.set(SettingsState, "my_account_write_failed", true)
        const page = make(968, 700)
        const note = findChild(page, "my_profile_error_slot").item
        verify(note !== null)
        const texts = in_tree_order(note, (item) => item.text !== undefined, []).map((item) => item.text)
        compare(texts, ["Stockage local indisponible",
                        "Le cache local n'a pas pu être lu ou écrit. L'application reste utilisable en ligne."])
        compare(note.width, 640)
        fuzzyCompare(scene_rect(note).top, scene_rect(findChild(page, "no_profile_slot")).bottom + 12, 0.5)
        verify(scene_rect(note).bottom <= scene_rect(findChild(page, "language_section")).top)
        TestHooks.set(SettingsState, "my_account_write_failed", false)
        compare(findChild(page, "my_profile_error_slot").item, null)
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

    // The slim thumb beside the column shows that the page scrolls, and only then.
    function test_the_thumb_shows_only_while_the_page_scrolls_data() {
        return [
            { tag: "lower than its content", h: 300, scrolls: true },
            { tag: "taller than its content", h: 1400, scrolls: false },
        ]
    }

    function test_the_thumb_shows_only_while_the_page_scrolls(data) {
        const page = make(968, data.h)
        const scroller = findChild(page, "settings_scroller")
        const thumb = findChild(page, "scroll_thumb")
        compare(scroller.contentHeight > scroller.height, data.scrolls)
        const track = findChild(thumb, "track")
        compare(track.item !== null, data.scrolls)
        if (!data.scrolls)
            return
        // In the margin right of the column, as high as the part that scrolls.
        const corner = thumb.mapToItem(scroller, 0, 0)
        compare([corner.x, corner.y, thumb.width, thumb.height], [scroller.width + 4, 0, 6, scroller.height])
        const bar = findChild(track.item, "thumb")
        compare(bar.y, 0)
        scroller.contentY = scroller.contentHeight - scroller.height
        fuzzyCompare(bar.y + bar.height, thumb.height, 0.5)
    }

    // Where the language sentence and the heading under it stand in the
    // first frame drawn after the page is made.
    property var first_frame_geometry: null
    property var watched_page: null

    Connections {
        target: test_case.Window.window
        enabled: test_case.watched_page !== null && test_case.first_frame_geometry === null

        function onFrameSwapped() {
            const page = test_case.watched_page
            const explanation = findChild(page, "language_explanation")
            const row = findChild(page, "language_row")
            const below = test_case.in_tree_order(findChild(page, "appearance_section"),
                                                  (item) => item.objectName === "heading", [])[0]
            test_case.first_frame_geometry = {
                line_count: explanation.lineCount, height: explanation.height, content_height: explanation.contentHeight,
                gap_above: test_case.scene_rect(explanation).top - test_case.scene_rect(row).bottom,
                gap_below: test_case.scene_rect(below).top - test_case.scene_rect(explanation).bottom,
            }
        }
    }

    // Its box is the height of its one line from the first frame on, so the
    // next heading stands a whole gap below it. With the own profile's card
    // above, the sections were once laid out before the page had a width,
    // and the sentence kept the height of three lines (four in English).
    function test_language_explanation_fits_its_line_data() {
        return [
            { tag: "fr", language: 0, account: "" },
            { tag: "en", language: 1, account: "" },
            { tag: "fr, with the own profile", language: 0, account: "1001" },
            { tag: "en, with the own profile", language: 1, account: "1001" },
        ]
    }

    function test_language_explanation_fits_its_line(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        TestHooks.set(SettingsState, "my_account", data.account)
        first_frame_geometry = null
        const slot = createTemporaryObject(slot_component, test_case, { width: 968, height: 700 })
        slot.active = true
        watched_page = slot.item
        tryVerify(() => first_frame_geometry !== null, 5000, "a frame is drawn")
        const page = watched_page
        watched_page = null
        const drawn = first_frame_geometry
        compare(drawn.line_count, 1)
        fuzzyCompare(drawn.height, drawn.content_height, 0.5)
        fuzzyCompare(drawn.gap_above, 12, 0.5)
        fuzzyCompare(drawn.gap_below, 24, 0.5)
        // The same holds for every wrapped text of the page.
        for (const name of ["key_explanation", "config_notice"]) {
            const text = findChild(page, name)
            fuzzyCompare(text.height, text.contentHeight, 0.5, name)
        }
    }

    function test_choosers_write_their_global_and_raise_their_callback_data() {
        return [
            { tag: "language", selector: "language_selector", property: "language_index", spy: "language", labels: ["Français", "English"] },
            { tag: "appearance", selector: "appearance_selector", property: "appearance_index", spy: "appearance", labels: ["Jour", "Nuit"] },
        ]
    }

    function test_choosers_write_their_global_and_raise_their_callback(data) {
        const spy = data.spy === "language" ? language_spy : appearance_spy
        const page = make(968, 700)
        const selector = findChild(page, data.selector)
        compare([0, 1].map((index) => findChild(selector, "segment_" + index).Accessible.name), data.labels)
        compare(selector.current_index, 0)
        // The current option raises nothing.
        mouseClick(findChild(selector, "segment_0"))
        compare(spy.count, 0)
        mouseClick(findChild(selector, "segment_1"))
        compare(SettingsState[data.property], 1)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], 1)
        // A write from the application moves the highlight and raises nothing.
        SettingsState[data.property] = 0
        compare(selector.current_index, 0)
        compare(spy.count, 1)
        // The appearance keeps its preferred width at x 0.
        if (data.tag === "appearance")
            compare([selector.x, selector.width, selector.height], [0, selector.implicitWidth, 36])
    }

    function test_appearance_labels_follow_the_interface_language() {
        TestHooks.set(AppInfo, "language_index", 1)
        const page = make(968, 700)
        const selector = findChild(page, "appearance_selector")
        compare([0, 1].map((index) => findChild(selector, "segment_" + index).Accessible.name), ["Day", "Night"])
        const language = findChild(page, "language_selector")
        compare([0, 1].map((index) => findChild(language, "segment_" + index).Accessible.name), ["Français", "English"])
    }

    // A disabled "Enregistrer" takes no press from any path: a click, its
    // accessibility action, or the keys that press a focused button.
    function test_an_empty_field_keeps_enregistrer_refusing() {
        const page = make(968, 700)
        const field = findChild(page, "key_field")
        const save = findChild(page, "save_button")
        compare(save.enabled, false)
        mouseClick(save)
        save.Accessible.pressAction()
        save.forceActiveFocus()
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Return)
        compare(submit_spy.count, 0)
        // Typed and then deleted again: refused once more.
        type_in(field, "a")
        compare(save.enabled, true)
        keyClick(Qt.Key_Backspace)
        compare(field.text, "")
        compare(save.enabled, false)
        mouseClick(save)
        save.Accessible.pressAction()
        compare(submit_spy.count, 0)
    }

    function test_a_key_note_stays_until_the_field_is_edited_data() {
        return [
            { tag: "saved", status: KeyStatus.Written, saved: true, slot: "key_status_slot", text: "Clé enregistrée." },
            { tag: "removed", status: KeyStatus.Written, saved: false, slot: "key_status_slot", text: "Clé effacée." },
            { tag: "failed", status: KeyStatus.WriteFailed, saved: true, slot: "key_error_slot", text: "" },
        ]
    }

    function test_a_key_note_stays_until_the_field_is_edited(data) {
        for (const night of [false, true]) {
            TestHooks.set(Theme, "is_night", night)
            TestHooks.set(SettingsState, "steam_key_saved", data.saved)
            TestHooks.set(SettingsState, "key_status", data.status)
            const page = make(968, 700)
            const note = findChild(page, data.slot).item
            verify(note !== null)
            const key_row = scene_rect(findChild(page, "key_row"))
            const link_row = scene_rect(findChild(page, "link_row"))
            fuzzyCompare(scene_rect(note).top, key_row.bottom + 12, 0.5)
            fuzzyCompare(link_row.top, scene_rect(note).bottom + 12, 0.5)
            compare(note.width, 640)
            if (data.slot === "key_status_slot") {
                compare(findChild(note, "text").text, data.text)
                same_colour(findChild(note, "text").color, night ? "#7FE3B4" : "#0E5233", "status text")
                same_colour(findChild(note, "check").color, night ? "#7FE3B4" : "#0E5233", "check")
                compare(findChild(note, "check").width, 16)
                // The wording follows the stored key in place.
                TestHooks.set(SettingsState, "steam_key_saved", !data.saved)
                verify(findChild(note, "text").text !== data.text)
            } else {
                const texts = in_tree_order(note, (item) => item.text !== undefined, []).map((item) => item.text)
                compare(texts, ["Stockage local indisponible",
                                "Le cache local n'a pas pu être lu ou écrit. L'application reste utilisable en ligne."])
                fuzzyCompare(note.height, note.implicitHeight, 0.5)
            }
            // A submission leaves it; the first keystroke takes it away.
            const field = findChild(page, "key_field")
            type_in(field, "k")
            compare(SettingsState.key_status, KeyStatus.NoChange)
            compare(findChild(page, data.slot).item, null)
            // The section closes the gap at its next layout.
            tryVerify(() => Math.abs(scene_rect(findChild(page, "link_row")).top - (key_row.bottom + 12)) < 0.5)
            TestHooks.set(SettingsState, "key_status", data.status)
            keyClick(Qt.Key_Return)
            compare(submit_spy.count, 1)
            submit_spy.clear()
            compare(field.text, "")
            verify(findChild(page, data.slot).item !== null)
            page.destroy()
        }
    }

    function test_steam_key_link_opens_the_key_page() {
        const page = make(968, 700)
        const link = findChild(page, "steam_key_button")
        verify(String(link.icon.source).endsWith("icon_external.svg"))
        mouseClick(link)
        compare(TestHooks.opened_urls, ["https://steamcommunity.com/dev/apikey"])
    }

    function test_own_profile_card_data() {
        return [
            { tag: "fr", language: 0, account: "123456789", line: "Compte Steam 123456789", buttons: ["Ouvrir ma fiche", "Oublier"] },
            { tag: "en", language: 1, account: "123456789", line: "Steam account 123456789", buttons: ["Open my profile", "Forget"] },
            { tag: "other", language: 2, account: " ", line: "Compte Steam  ", buttons: ["Ouvrir ma fiche", "Oublier"] },
            { tag: "markup", language: 0, account: "<b>1</b>", line: "Compte Steam <b>1</b>", buttons: ["Ouvrir ma fiche", "Oublier"] },
        ]
    }

    function test_own_profile_card(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        TestHooks.set(SettingsState, "my_account", data.account)
        const page = make(968, 700)
        compare(findChild(page, "no_profile_slot").item, null)
        const card = findChild(page, "my_profile_slot").item
        const line = findChild(card, "account_line")
        compare(line.text, data.line)
        compare(line.textFormat, Text.PlainText)
        const open = findChild(card, "open_button")
        const forget = findChild(card, "forget_button")
        compare([open.label, forget.label], data.buttons)
        compare([card.width, card.height], [640, 36])
        fuzzyCompare(forget.mapToItem(card, forget.width, 0).x, 640, 0.5)
        fuzzyCompare(forget.x - (open.x + open.width), 8, 0.5)
        mouseClick(open)
        open.Accessible.pressAction()
        compare(open_spy.count, 2)
        // Two quick presses, two requests: the card stays until the
        // account is gone.
        mouseClick(forget)
        forget.Accessible.pressAction()
        compare(forget_spy.count, 2)
        TestHooks.set(SettingsState, "my_account", "")
        compare(findChild(page, "my_profile_slot").item, null)
        verify(findChild(page, "no_profile_slot").item !== null)
    }

    function test_a_long_account_is_elided_and_the_buttons_keep_their_width() {
        TestHooks.set(SettingsState, "my_account", "9".repeat(200))
        const page = make(968, 700)
        const card = findChild(page, "my_profile_slot").item
        verify(findChild(card, "account_line").truncated)
        const open = findChild(card, "open_button")
        fuzzyCompare(open.width, open.implicitWidth, 1)
        compare(card.height, 36)
    }

    function test_no_profile_note_wraps_data() {
        return [
            { tag: "fr", language: 0, start: "Aucun profil choisi. Ouvre ta fiche sur l'écran Profil et clique sur « C'est moi » : ", length: 217 },
            { tag: "en", language: 1, start: "No profile chosen. Open your profile on the Profile screen and click \"That's me\": ", length: 218 },
        ]
    }

    function test_no_profile_note_wraps(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        for (const width of [968, 500]) {
            const page = make(width, 700)
            const note = findChild(page, "no_profile_slot").item
            verify(note.text.startsWith(data.start), note.text)
            compare(note.text.length, data.length)
            compare(note.width, Math.min(width - 64, 640))
            verify(note.lineCount > 1)
            verify(!note.truncated)
            fuzzyCompare(note.height, note.contentHeight, 0.5)
        }
    }

    function test_restart_notice_data() {
        return [
            { tag: "chosen equals start", start: 1, chosen: 1, interface_language: 1, text: null },
            { tag: "French interface, English chosen", start: 0, chosen: 1, interface_language: 0, text: "Redémarre Zendrift pour l'appliquer." },
            { tag: "English interface, French chosen", start: 1, chosen: 0, interface_language: 1, text: "Restart Zendrift to apply it." },
            { tag: "values other than 0 and 1 differ too", start: 0, chosen: 2, interface_language: 0, text: "Redémarre Zendrift pour l'appliquer." },
        ]
    }

    function test_restart_notice(data) {
        TestHooks.set(AppInfo, "language_index", data.interface_language)
        TestHooks.set(SettingsState, "language_at_start", data.start)
        SettingsState.language_index = data.chosen
        const page = make(968, 700)
        const notice = findChild(page, "restart_notice_slot").item
        if (data.text === null) {
            compare(notice, null)
            return
        }
        const label = findChild(notice, "text")
        compare(label.text, data.text)
        compare(label.Accessible.name, data.text)
        const selector = findChild(page, "language_selector")
        fuzzyCompare(scene_rect(notice).left, scene_rect(selector).right + 12, 0.5)
        const row = findChild(page, "language_row")
        compare(row.height, 36)
        // Centred on the row.
        fuzzyCompare(scene_rect(label).top - scene_rect(row).top, (36 - label.height) / 2, 0.5)
        compare(label.truncated, false)
        // Choosing the language of the start takes it away.
        SettingsState.language_index = data.start
        compare(findChild(page, "restart_notice_slot").item, null)
    }
}

import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "InputField"
    when: windowShown
    visible: true
    width: 400
    height: 200

    Component {
        id: field_component

        InputField {
            width: 300
        }
    }

    SignalSpy { id: edited_spy; signalName: "edited" }
    SignalSpy { id: accepted_spy; signalName: "accepted" }

    function init() {
        edited_spy.clear()
        accepted_spy.clear()
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
    }

    function make(properties) {
        const field = createTemporaryObject(field_component, test_case, properties)
        edited_spy.target = field
        accepted_spy.target = field
        return field
    }

    function input_of(field) {
        return findChild(field, "input")
    }

    function test_text_starts_after_the_icon_only_when_there_is_one_data() {
        return [
            { tag: "no icon", icon: "", text_x: 12, has_icon: false },
            { tag: "icon", icon: Qt.resolvedUrl("data/square.svg"), text_x: 36, has_icon: true },
        ]
    }

    function test_text_starts_after_the_icon_only_when_there_is_one(data) {
        const field = make({ icon: data.icon })
        TestHooks.frame_shown(field)
        compare(field.height, 36)
        compare(input_of(field).mapToItem(field, 0, 0).x, data.text_x)
        const slot = findChild(field, "leading_icon")
        compare(slot.item !== null, data.has_icon)
        if (data.has_icon) {
            const icon = slot.item.children[0]
            const at = icon.mapToItem(field, 0, 0)
            compare([at.x, at.y, icon.width, icon.height], [12, 10, 16, 16])
        }
    }

    function test_icon_appears_and_goes_with_its_image() {
        const field = make({})
        const slot = findChild(field, "leading_icon")
        field.icon = Qt.resolvedUrl("data/square.svg")
        verify(slot.item !== null)
        tryVerify(() => input_of(field).mapToItem(field, 0, 0).x === 36)
        field.icon = ""
        compare(slot.item, null)
        tryVerify(() => input_of(field).mapToItem(field, 0, 0).x === 12)
    }

    function test_icon_tint_follows_focus_and_appearance() {
        const field = make({ icon: Qt.resolvedUrl("data/square.svg") })
        const icon = findChild(field, "leading_icon").item.children[0]
        verify(Qt.colorEqual(icon.color, "#463E32"), "unfocused by day " + icon.color)
        mouseClick(field, 4, 18)
        verify(field.has_focus)
        verify(Qt.colorEqual(icon.color, "#16130F"), "focused by day " + icon.color)
        TestHooks.set(Theme, "is_night", true)
        verify(Qt.colorEqual(icon.color, "#F1E6D0"), "focused by night " + icon.color)
        input_of(field).focus = false
        verify(Qt.colorEqual(icon.color, "#C4B8A2"), "unfocused by night " + icon.color)
    }

    function test_edits_and_enter_are_reported_with_the_text() {
        const field = make({ placeholder: "Pseudo" })
        const placeholder = findChild(field, "placeholder")
        mouseClick(input_of(field))
        verify(placeholder.visible)
        keyClick(Qt.Key_H)
        keyClick(Qt.Key_I)
        verify(!placeholder.visible)
        compare(edited_spy.count, 2)
        compare(edited_spy.signalArguments[1][0], "hi")
        keyClick(Qt.Key_Return)
        compare(accepted_spy.count, 1)
        compare(accepted_spy.signalArguments[0][0], "hi")
        compare(field.text, "hi")
        keyClick(Qt.Key_Backspace)
        keyClick(Qt.Key_Backspace)
        compare(edited_spy.signalArguments[3][0], "")
        verify(placeholder.visible)
    }

    function test_a_text_written_by_the_parent_is_not_an_edit() {
        const field = make({})
        field.text = "Haze"
        compare(edited_spy.count, 0)
        verify(!findChild(field, "placeholder").visible)
    }

    function test_a_key_the_parent_accepts_does_not_edit() {
        const field = make({})
        field.key_pressed.connect((event) => { event.accepted = event.key === Qt.Key_X })
        mouseClick(input_of(field))
        keyClick(Qt.Key_X)
        keyClick(Qt.Key_Y)
        compare(field.text, "y")
    }

    function test_masked_text_is_hidden_but_reported_in_clear() {
        const field = make({ masked: true })
        mouseClick(input_of(field))
        keyClick(Qt.Key_K)
        keyClick(Qt.Key_Return)
        verify(input_of(field).displayText !== "k")
        compare(edited_spy.signalArguments[0][0], "k")
        compare(accepted_spy.signalArguments[0][0], "k")
    }

    function test_long_placeholder_is_elided_on_one_line() {
        const field = make({ placeholder: "A placeholder far too long to fit inside this narrow box", width: 120 })
        const placeholder = findChild(field, "placeholder")
        verify(placeholder.truncated)
        compare(placeholder.lineCount, 1)
    }

    function test_set_text_is_reported_as_one_edit_data() {
        return [
            { tag: "new text", before: "", value: "Haze", placeholder_shown: false },
            { tag: "empty text", before: "Haze", value: "", placeholder_shown: true },
            { tag: "accented text", before: "x", value: "Héros", placeholder_shown: false },
        ]
    }

    function test_set_text_is_reported_as_one_edit(data) {
        const field = make({ text: data.before, placeholder: "Pseudo" })
        field.set_text(data.value)
        compare(field.text, data.value)
        compare(edited_spy.count, 1)
        compare(edited_spy.signalArguments[0][0], data.value)
        compare(findChild(field, "placeholder").visible, data.placeholder_shown)
    }

    Component {
        id: bound_component

        Item {
            property string value: "first"
            property alias field: bound_field

            InputField { id: bound_field; width: 300; text: parent.value }
        }
    }

    function test_set_text_keeps_the_parents_binding() {
        const host = createTemporaryObject(bound_component, test_case)
        host.field.set_text("typed")
        compare(host.field.text, "typed")
        host.value = "from the parent"
        compare(host.field.text, "from the parent")
    }

    function test_select_range_takes_utf8_byte_offsets_data() {
        return [
            { tag: "ascii", text: "Haze", start: 1, end: 3, selected: "az", cursor: 3 },
            { tag: "inside a two-byte letter", text: "héros", start: 1, end: 2, selected: "é", cursor: 2 },
            { tag: "start inside a letter", text: "héros", start: 2, end: 4, selected: "r", cursor: 3 },
            { tag: "four-byte character", text: "a\uD83D\uDE00b", start: 1, end: 2, selected: "\uD83D\uDE00", cursor: 3 },
            { tag: "offsets below 1", text: "Haze", start: -5, end: 0, selected: "", cursor: 0 },
            { tag: "past the end", text: "Haze", start: 2, end: 100, selected: "ze", cursor: 4 },
            { tag: "backwards", text: "Haze", start: 3, end: 1, selected: "az", cursor: 1 },
        ]
    }

    function test_select_range_takes_utf8_byte_offsets(data) {
        const field = make({ text: data.text })
        field.select_range(data.start, data.end)
        const input = input_of(field)
        compare(input.selectedText, data.selected)
        compare(input.cursorPosition, data.cursor)
        compare(field.text, data.text)
        compare(edited_spy.count, 0)
    }

    function test_assistive_technology_sees_a_text_input_and_the_placeholder() {
        const field = make({ placeholder: "Colle ta clé ici" })
        compare(input_of(field).Accessible.role, Accessible.EditableText)
        const placeholder = findChild(field, "placeholder")
        compare(placeholder.Accessible.role, Accessible.StaticText)
        compare(placeholder.Accessible.name, "Colle ta clé ici")
    }

    function test_box_follows_focus_and_appearance_data() {
        return [
            { tag: "day, unfocused", night: false, focused: false, border: "#9916130F", width: 1, icon: "#463E32" },
            { tag: "day, focused", night: false, focused: true, border: "#16130F", width: 2, icon: "#16130F" },
            { tag: "night, unfocused", night: true, focused: false, border: "#99F4E9D3", width: 1, icon: "#C4B8A2" },
            { tag: "night, focused", night: true, focused: true, border: "#F1E6D0", width: 2, icon: "#F1E6D0" },
        ]
    }

    function test_box_follows_focus_and_appearance(data) {
        TestHooks.set(Theme, "is_night", data.night)
        const field = make({ icon: Qt.resolvedUrl("data/square.svg"), placeholder: "Pseudo" })
        const box = findChild(field, "box")
        if (data.focused)
            mouseClick(field, 150, 18)
        compare(field.has_focus, data.focused)
        // The border's width switches at once, its colour over 120 ms.
        compare(box.border.width, data.width)
        tryVerify(() => Qt.colorEqual(box.border.color, data.border), 5000, "border " + box.border.color)
        verify(Qt.colorEqual(box.color, data.night ? "#12F4E9D3" : "#80F4E9D3"), "fill " + box.color)
        const placeholder = findChild(field, "placeholder")
        verify(Qt.colorEqual(placeholder.color, data.night ? "#C4B8A2" : "#463E32"), "placeholder " + placeholder.color)
        verify(Qt.colorEqual(findChild(field, "leading_icon").item.children[0].color, data.icon), "icon")
    }

    function test_an_appearance_change_recolours_the_border_at_once() {
        const field = make({})
        const box = findChild(field, "box")
        mouseClick(field, 150, 18)
        tryVerify(() => Qt.colorEqual(box.border.color, "#16130F"))
        TestHooks.set(Theme, "is_night", true)
        verify(Qt.colorEqual(box.border.color, "#F1E6D0"), "night at once: " + box.border.color)
    }
}

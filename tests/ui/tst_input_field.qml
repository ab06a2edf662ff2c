import QtQuick
import QtTest
import Zendrift.Common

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
        TestHooks.set_is_night(false)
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
        waitForRendering(field)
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
        TestHooks.set_is_night(true)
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
}

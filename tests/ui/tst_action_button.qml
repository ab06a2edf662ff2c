import QtQuick
import QtQuick.Layouts
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "ActionButton"
    when: windowShown
    visible: true
    width: 600
    height: 400

    Component {
        id: button_component

        ActionButton {
            x: 20
            y: 20
            label: "Réessayer"
        }
    }

    Component {
        id: row_component

        RowLayout {
            spacing: 0
            ActionButton { objectName: "in_row"; label: "Ouvrir" }
            Item { Layout.fillWidth: true }
        }
    }

    // The button between two stops of the tab chain, in a holder that
    // records the keys the button lets through.
    Component {
        id: chain_component

        Item {
            property alias before: before_stop
            property alias button: chained
            property alias after: after_stop
            property var passed_keys: []

            width: 400
            height: 80
            Keys.onPressed: (event) => passed_keys.push(event.key)

            Item { id: before_stop; activeFocusOnTab: true; width: 10; height: 10 }
            ActionButton { id: chained; x: 20; y: 20; label: "Enregistrer" }
            Item { id: after_stop; activeFocusOnTab: true; x: 300; width: 10; height: 10 }
        }
    }

    SignalSpy { id: clicked_spy; signalName: "clicked" }

    function init() {
        clicked_spy.clear()
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make(properties) {
        const button = createTemporaryObject(button_component, test_case, properties)
        clicked_spy.target = button
        TestHooks.frame_shown(button)
        return button
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    // The colours change over a 120 ms transition: each is checked once it has come.
    function same_colour_settled(read, expected, message) {
        tryVerify(() => Qt.colorEqual(read(), expected), 5000, message + ": still " + read() + ", not " + expected)
    }

    function test_click_raises_clicked_once() {
        const button = make({})
        mouseClick(button)
        compare(clicked_spy.count, 1)
    }

    // The chain with the keyboard focus on its first stop.
    function make_chain() {
        const chain = createTemporaryObject(chain_component, test_case)
        clicked_spy.target = chain.button
        TestHooks.frame_shown(chain)
        chain.before.forceActiveFocus()
        return chain
    }

    function test_tab_reaches_the_button_and_a_click_leaves_the_focus() {
        const chain = make_chain()
        keyClick(Qt.Key_Tab)
        verify(chain.button.activeFocus, "Tab lands on the button")
        keyClick(Qt.Key_Tab)
        verify(chain.after.activeFocus, "the next Tab leaves it")
        keyClick(Qt.Key_Backtab)
        verify(chain.button.activeFocus, "Shift+Tab comes back")
        chain.before.forceActiveFocus()
        mouseClick(chain.button)
        compare(clicked_spy.count, 1)
        verify(chain.before.activeFocus, "the click took no focus")
        chain.button.enabled = false
        keyClick(Qt.Key_Tab)
        verify(chain.after.activeFocus, "Tab passes over a disabled button")
    }

    function test_keys_press_the_button_once_data() {
        return [
            { tag: "Space", key: Qt.Key_Space },
            { tag: "Return", key: Qt.Key_Return },
            { tag: "Enter", key: Qt.Key_Enter },
        ]
    }

    // Space clicks on release, as the pointer does, and shows the press
    // while it is held; Enter and Return click at once.
    function test_keys_press_the_button_once(data) {
        const chain = make_chain()
        keyClick(Qt.Key_Tab)
        keyPress(data.key)
        compare(chain.button.pressed, data.key === Qt.Key_Space)
        compare(clicked_spy.count, data.key === Qt.Key_Space ? 0 : 1)
        keyRelease(data.key)
        compare(clicked_spy.count, 1)
        compare(chain.button.pressed, false)
        compare(chain.passed_keys, [])
    }

    // Escape and F5 belong to the window's key handler.
    function test_other_keys_pass_through_a_focused_button() {
        const chain = make_chain()
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Escape)
        keyClick(Qt.Key_F5)
        keyClick(Qt.Key_A)
        compare(chain.passed_keys, [Qt.Key_Escape, Qt.Key_F5, Qt.Key_A])
        compare(clicked_spy.count, 0)
    }

    function test_a_disabled_button_refuses_every_path_data() {
        return [
            { tag: "pointer", path: "pointer" },
            { tag: "Space", path: "key", key: Qt.Key_Space },
            { tag: "Return", path: "key", key: Qt.Key_Return },
            { tag: "Enter", path: "key", key: Qt.Key_Enter },
            { tag: "accessibility action", path: "accessible" },
        ]
    }

    // Disabled while it holds the focus, then enabled again.
    function test_a_disabled_button_refuses_every_path(data) {
        const chain = make_chain()
        const button = chain.button
        const act = () => {
            if (data.path === "pointer")
                mouseClick(button)
            else if (data.path === "key")
                keyClick(data.key)
            else
                button.Accessible.pressAction()
        }
        keyClick(Qt.Key_Tab)
        verify(button.activeFocus)
        button.enabled = false
        act()
        compare(clicked_spy.count, 0)
        button.enabled = true
        verify(button.activeFocus, "the focus comes back with the button")
        act()
        compare(clicked_spy.count, 1)
    }

    // Assistive technology reads the name on the button once: the caption
    // that shows it is hidden, and the enabled state is no text.
    function test_the_button_is_named_once_for_assistive_technology() {
        const button = make({ label: "Enregistrer", "icon.source": "qrc:/qt/qml/Zendrift/Common/icons/icon_search.svg" })
        const caption = findChild(button, "caption")
        compare(button.Accessible.role, Accessible.Button)
        compare(button.Accessible.name, "Enregistrer")
        compare(caption.text, button.Accessible.name)
        verify(caption.Accessible.ignored, "the caption is hidden")
        compare(findChild(button, "icon").Accessible.role, Accessible.Graphic)
        compare(findChild(button, "icon").Accessible.name, "")
        for (const enabled of [true, false]) {
            button.enabled = enabled
            compare(button.Accessible.description, "")
            compare(button.Accessible.focusable, enabled)
        }
        button.label = "Effacer"
        compare(button.Accessible.name, "Effacer")
    }

    function test_fixed_height_and_preferred_width_data() {
        return [
            { tag: "label only", icon: "", extra: 32 },
            { tag: "icon and label", icon: "qrc:/qt/qml/Zendrift/Common/icons/icon_search.svg", extra: 16 + 8 + 32 },
        ]
    }

    function test_fixed_height_and_preferred_width(data) {
        const button = make({ "icon.source": data.icon })
        const caption = findChild(button, "caption")
        compare(button.height, 36)
        compare(button.implicitHeight, 36)
        compare(caption.height, 36)
        verify(caption.implicitWidth > 20)
        compare(button.implicitWidth, caption.implicitWidth + data.extra)
        compare(button.Layout.preferredWidth, caption.implicitWidth + data.extra)
        compare(button.Layout.maximumHeight, 36)
        const cell = findChild(button, "icon_cell")
        compare(cell.item !== null, data.icon !== "")
        if (cell.item) {
            compare(cell.item.width, 16)
            compare(cell.item.height, 16)
            compare(cell.mapToItem(button, 0, 0).y, 10)
            compare(cell.mapToItem(button, 0, 0).x, 16)
            compare(caption.mapToItem(button, 0, 0).x, 16 + 16 + 8)
        } else {
            compare(caption.mapToItem(button, 0, 0).x, 16)
        }
    }

    function test_removing_the_icon_removes_its_cell() {
        const button = make({ "icon.source": "qrc:/qt/qml/Zendrift/Common/icons/icon_search.svg" })
        const with_icon = button.implicitWidth
        button.icon.source = ""
        compare(findChild(button, "icon_cell").item, null)
        compare(button.implicitWidth, with_icon - 24)
    }

    function test_a_wide_button_centres_its_content() {
        const button = make({ width: 400 })
        const caption = findChild(button, "caption")
        const left = caption.mapToItem(button, 0, 0).x
        compare(left, (400 - caption.implicitWidth) / 2)
        verify(left > 16)
    }

    function test_in_a_layout_it_keeps_its_preferred_width() {
        const row = createTemporaryObject(row_component, test_case, { width: 500 })
        const button = findChild(row, "in_row")
        TestHooks.frame_shown(row)
        compare(button.width, button.implicitWidth)
        compare(button.height, 36)
    }

    function test_caption_is_plain_text() {
        const button = make({ label: "<b>Gras</b>" })
        const caption = findChild(button, "caption")
        compare(caption.textFormat, Text.PlainText)
        compare(caption.text, "<b>Gras</b>")
        compare(caption.font.family, "Hanken Grotesk")
        compare(caption.font.pixelSize, 13)
        compare(caption.font.weight, 600)
        compare(caption.elide, Text.ElideNone)
        compare(caption.wrapMode, Text.NoWrap)
    }

    function test_colours_by_state_data() {
        // Night and day values of the palette.
        const text = ["#F1E6D0", "#16130F"]
        const text_dim = ["#99F4E9D3", "#9916130F"]
        const text_disabled = ["#66F1E6D0", "#6616130F"]
        const text_tint = ["#1FF4E9D3", "#1A16130F"]
        const divider = ["#38F4E9D3", "#3816130F"]
        const fill_strong = ["#21F4E9D3", "#C7F4E9D3"]
        const fill_soft = ["#12F4E9D3", "#80F4E9D3"]
        const none = ["transparent", "transparent"]
        const bright = ["#F4E9D3", "#F4E9D3"]
        const panel = ["#29231C", "#29231C"]
        const base = ["#16130F", "#16130F"]
        const rows = [
            ["outlined rest", false, true, "rest", text, none, text_dim],
            ["outlined hover", false, true, "hover", text, fill_soft, text],
            ["outlined pressed", false, true, "pressed", text, fill_strong, text],
            ["outlined disabled", false, false, "rest", text_disabled, none, divider],
            ["outlined disabled hover", false, false, "hover", text_disabled, none, divider],
            ["primary rest", true, true, "rest", bright, base, text],
            ["primary hover", true, true, "hover", bright, panel, text],
            ["primary pressed", true, true, "pressed", bright, panel, text],
            ["primary disabled", true, false, "rest", text_disabled, text_tint, divider],
            ["primary disabled hover", true, false, "hover", text_disabled, text_tint, divider],
        ]
        const out = []
        for (const night of [true, false]) {
            const i = night ? 0 : 1
            for (const r of rows)
                out.push({ tag: r[0] + (night ? " night" : " day"), night: night, primary: r[1], enabled: r[2],
                           pointer: r[3], label: r[4][i], background: r[5][i], border: r[6][i] })
        }
        return out
    }

    function test_colours_by_state(data) {
        TestHooks.set(Theme, "is_night", data.night)
        const button = make({ primary: data.primary, enabled: data.enabled,
                              "icon.source": "qrc:/qt/qml/Zendrift/Common/icons/icon_search.svg" })
        const background = findChild(button, "background")
        // The pointer rests outside, or moves onto the button.
        mouseMove(test_case, 590, 390)
        if (data.pointer !== "rest")
            mouseMove(button, button.width / 2, 18)
        if (data.pointer === "pressed")
            mousePress(button, button.width / 2, 18)
        same_colour_settled(() => findChild(button, "caption").color, data.label, "label")
        same_colour_settled(() => findChild(button, "icon").color, data.label, "icon")
        same_colour_settled(() => background.color, data.background, "background")
        same_colour_settled(() => background.border.color, data.border, "border")
        if (data.pointer === "pressed")
            mouseRelease(button, button.width / 2, 18)
        compare(background.radius, 3)
        compare(background.border.width, 1)
    }

    function test_switching_appearance_animates_only_the_box() {
        const button = make({})
        const background = findChild(button, "background")
        const caption = findChild(button, "caption")
        mouseMove(button, button.width / 2, 18)
        same_colour_settled(() => background.color, "#80F4E9D3", "day hover")
        TestHooks.set(Theme, "is_night", true)
        // The label changes at once, the box only over the transition.
        same_colour(caption.color, "#F1E6D0", "label at once")
        verify(!Qt.colorEqual(background.color, "#12F4E9D3"), "background not yet at its night value")
        verify(!Qt.colorEqual(background.border.color, "#F1E6D0"), "border not yet at its night value")
        tryVerify(() => Qt.colorEqual(background.color, "#12F4E9D3"))
        tryVerify(() => Qt.colorEqual(background.border.color, "#F1E6D0"))
    }
}

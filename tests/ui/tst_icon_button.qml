import QtQuick
import QtQuick.Layouts
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "IconButton"
    when: windowShown
    visible: true
    width: 400
    height: 300

    readonly property url drawing: Qt.resolvedUrl("data/square.svg")

    Component {
        id: button_component

        IconButton { x: 40; y: 40; label: "Fermer le build" }
    }

    Component {
        id: row_component

        RowLayout {
            spacing: 0
            IconButton { objectName: "in_row" }
            Item { Layout.fillWidth: true; Layout.fillHeight: true }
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

            width: 300
            height: 100
            Keys.onPressed: (event) => passed_keys.push(event.key)

            Item { id: before_stop; activeFocusOnTab: true; width: 10; height: 10 }
            IconButton { id: chained; x: 40; y: 40; label: "Fermer le build"; icon.source: test_case.drawing }
            Item { id: after_stop; activeFocusOnTab: true; x: 200; width: 10; height: 10 }
        }
    }

    SignalSpy { id: clicked_spy; signalName: "clicked" }

    function init() {
        clicked_spy.clear()
        // Start every test with the pointer away from the button.
        mouseMove(test_case, 390, 290)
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

    function test_geometry() {
        const button = make({ "icon.source": drawing })
        const icon = findChild(button, "icon")
        const background = findChild(button, "background")
        compare(button.width, 36)
        compare(button.height, 36)
        compare(icon.width, 20)
        compare(icon.height, 20)
        compare(icon.x, 8)
        compare(icon.y, 8)
        compare(background.width, 36)
        compare(background.height, 36)
        compare(background.radius, 3)
        compare(background.border.width, 0)
    }

    function test_in_a_layout_it_stays_square() {
        const row = createTemporaryObject(row_component, test_case, { width: 300, height: 80 })
        const button = findChild(row, "in_row")
        TestHooks.frame_shown(row)
        compare(button.width, 36)
        compare(button.height, 36)
    }

    function test_press_and_release_raise_clicked_once() {
        const button = make({ "icon.source": drawing })
        const background = findChild(button, "background")
        mouseMove(button, 18, 18)
        mousePress(button, 18, 18)
        same_colour_settled(() => background.color, "#C7F4E9D3", "pressed")
        compare(clicked_spy.count, 0)
        mouseRelease(button, 18, 18)
        compare(clicked_spy.count, 1)
        same_colour_settled(() => background.color, "#80F4E9D3", "hovered after release")
    }

    function test_pressed_then_dragged_away_shows_no_fill_and_does_not_click() {
        const button = make({ "icon.source": drawing })
        const background = findChild(button, "background")
        mouseMove(button, 18, 18)
        mousePress(button, 18, 18)
        mouseMove(test_case, 390, 290)
        same_colour_settled(() => background.color, "transparent", "pressed away from the button")
        mouseRelease(test_case, 390, 290)
        compare(clicked_spy.count, 0)
    }

    function test_an_empty_icon_still_takes_its_square_and_clicks() {
        const button = make({ "icon.source": "" })
        compare(button.width, 36)
        compare(button.height, 36)
        mouseClick(button, 18, 18)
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
        mouseClick(chain.button, 18, 18)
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

    // Space clicks on release, as the pointer does; Enter and Return click
    // at once. A checked button stays as its host set it.
    function test_keys_press_the_button_once(data) {
        const chain = make_chain()
        chain.button.checked = true
        keyClick(Qt.Key_Tab)
        keyPress(data.key)
        compare(clicked_spy.count, data.key === Qt.Key_Space ? 0 : 1)
        keyRelease(data.key)
        compare(clicked_spy.count, 1)
        compare(chain.button.checked, true)
        keyClick(Qt.Key_Escape)
        compare(chain.passed_keys, [Qt.Key_Escape])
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
                mouseClick(button, 18, 18)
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

    function test_accessibility() {
        const button = make({ "icon.source": drawing, label: "Retirer des favoris" })
        compare(button.Accessible.role, Accessible.Button)
        compare(button.Accessible.name, "Retirer des favoris")
        const icon = findChild(button, "icon")
        compare(icon.Accessible.role, Accessible.Graphic)
        compare(icon.Accessible.name, "")
        button.Accessible.pressAction()
        compare(clicked_spy.count, 1)
        // The enabled state is no text.
        for (const enabled of [true, false]) {
            button.enabled = enabled
            compare(button.Accessible.description, "")
            compare(button.Accessible.focusable, enabled)
        }
    }

    function test_the_accessible_name_follows_the_language() {
        const button = make({ "icon.source": drawing })
        button.label = Qt.binding(() => Labels.pick("Actualiser (F5)", "Refresh (F5)"))
        compare(button.Accessible.name, "Actualiser (F5)")
        TestHooks.set(AppInfo, "language_index", 1)
        compare(button.Accessible.name, "Refresh (F5)")
    }

    function test_colours_by_state_data() {
        // Night and day values of the palette.
        const text = ["#F1E6D0", "#16130F"]
        const muted = ["#C4B8A2", "#463E32"]
        const disabled = ["#66F1E6D0", "#6616130F"]
        const strong = ["#21F4E9D3", "#C7F4E9D3"]
        const soft = ["#12F4E9D3", "#80F4E9D3"]
        const none = ["transparent", "transparent"]
        const panel = ["#29231C", "#29231C"]
        const border_bright = ["#4DF4E9D3", "#4DF4E9D3"]
        const accent = ["#70F8C1", "#70F8C1"]
        const bright = ["#F4E9D3", "#F4E9D3"]
        const soft_text = ["#C2B6A0", "#C2B6A0"]
        // tag, on_dark, enabled, checked, pointer, icon colour, background
        const rows = [
            ["normal rest", false, true, false, "rest", muted, none],
            ["normal hover", false, true, false, "hover", text, soft],
            ["normal pressed", false, true, false, "pressed", text, strong],
            ["normal checked", false, true, true, "rest", text, none],
            ["normal disabled", false, false, false, "rest", disabled, none],
            ["normal disabled hover", false, false, false, "hover", disabled, none],
            ["normal disabled checked", false, false, true, "hover", disabled, none],
            ["dark rest", true, true, false, "rest", soft_text, none],
            ["dark hover", true, true, false, "hover", bright, panel],
            ["dark pressed", true, true, false, "pressed", bright, panel],
            ["dark checked", true, true, true, "rest", accent, none],
            ["dark checked hover", true, true, true, "hover", accent, panel],
            ["dark disabled hover", true, false, false, "hover", border_bright, none],
            ["dark disabled checked", true, false, true, "rest", border_bright, none],
        ]
        const out = []
        for (const night of [true, false]) {
            const i = night ? 0 : 1
            for (const r of rows)
                out.push({ tag: r[0] + (night ? " night" : " day"), night: night, on_dark: r[1], enabled: r[2],
                           checked: r[3], pointer: r[4], icon: r[5][i], background: r[6][i] })
        }
        return out
    }

    function test_colours_by_state(data) {
        TestHooks.set(Theme, "is_night", data.night)
        const button = make({ "icon.source": drawing, on_dark: data.on_dark, enabled: data.enabled, checked: data.checked })
        if (data.pointer !== "rest")
            mouseMove(button, 18, 18)
        if (data.pointer === "pressed")
            mousePress(button, 18, 18)
        same_colour_settled(() => findChild(button, "icon").color, data.icon, "icon")
        same_colour_settled(() => findChild(button, "background").color, data.background, "background")
        if (data.pointer === "pressed")
            mouseRelease(button, 18, 18)
    }

    function test_disabling_under_the_pointer_drops_the_hover() {
        const button = make({ "icon.source": drawing })
        const background = findChild(button, "background")
        mouseMove(button, 18, 18)
        same_colour_settled(() => background.color, "#80F4E9D3", "hovered")
        button.enabled = false
        same_colour_settled(() => background.color, "transparent", "disabled")
        same_colour_settled(() => findChild(button, "icon").color, "#6616130F", "disabled icon")
    }

    function test_switching_the_appearance_data() {
        return [
            { tag: "normal", on_dark: false, icon_day: "#16130F", icon_night: "#F1E6D0",
              fill_day: "#80F4E9D3", fill_night: "#12F4E9D3" },
            { tag: "dark surface", on_dark: true, icon_day: "#F4E9D3", icon_night: "#F4E9D3",
              fill_day: "#29231C", fill_night: "#29231C" },
        ]
    }

    function test_switching_the_appearance(data) {
        const button = make({ "icon.source": drawing, on_dark: data.on_dark })
        const icon = findChild(button, "icon")
        const background = findChild(button, "background")
        mouseMove(button, 18, 18)
        same_colour_settled(() => icon.color, data.icon_day, "day icon")
        same_colour_settled(() => background.color, data.fill_day, "day fill")
        TestHooks.set(Theme, "is_night", true)
        // The icon changes at once; the fill over its transition.
        same_colour(icon.color, data.icon_night, "night icon at once")
        tryVerify(() => Qt.colorEqual(background.color, data.fill_night))
    }
}

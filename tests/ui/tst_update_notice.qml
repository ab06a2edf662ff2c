import QtQuick
import QtTest
import Zendrift
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "UpdateNotice"
    when: windowShown
    width: 300
    height: 900
    visible: true

    Component { id: sidebar_component; Sidebar { height: 800 } }

    property var events: []

    Connections {
        target: Navigation
        function onPage_changed(page) { test_case.events.push(["page_changed", page, Navigation.current_page]) }
        function onBack_requested(page) { test_case.events.push(["back_requested", page, Navigation.current_page]) }
    }

    function init() {
        events = []
    }

    function cleanup() {
        Navigation.current_page = 0
        TestHooks.set(AppInfo, "language_index", 0)
        TestHooks.set(Navigation, "update_available", false)
        TestHooks.set(Theme, "is_night", false)
        mouseMove(test_case, test_case.width - 1, test_case.height - 1)
    }

    function shown_notice() {
        TestHooks.set(Navigation, "update_available", true)
        const sidebar = createTemporaryObject(sidebar_component, test_case)
        const notice = findChild(sidebar, "update_notice_slot").item
        verify(notice)
        return notice
    }

    function test_it_exists_while_an_update_is_available() {
        const sidebar = createTemporaryObject(sidebar_component, test_case)
        const slot = findChild(sidebar, "update_notice_slot")
        compare(slot.item, null)
        TestHooks.set(Navigation, "update_available", true)
        verify(slot.item)
        const first = slot.item
        TestHooks.set(Navigation, "update_available", false)
        compare(slot.item, null)
        TestHooks.set(Navigation, "update_available", true)
        verify(slot.item)
        verify(slot.item !== first, "a fresh notice each time")
    }

    function test_text_and_size_data() {
        return [
            { tag: "French", language: 0, text: "MISE À JOUR", name: "Mise à jour disponible" },
            { tag: "English", language: 1, text: "UPDATE", name: "Update available" },
            { tag: "another index reads French", language: 3, text: "MISE À JOUR", name: "Mise à jour disponible" },
        ]
    }

    function test_text_and_size(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const notice = shown_notice()
        const caption = findChild(notice, "caption")
        const box = findChild(notice, "box")
        compare(caption.text, data.text)
        compare(caption.textFormat, Text.PlainText)
        compare([caption.font.family, caption.font.pixelSize, caption.font.weight], ["Jost", 11, 700])
        fuzzyCompare(caption.font.letterSpacing, 1.2, 1 / 64)
        compare(caption.wrapMode, Text.WordWrap)
        compare(notice.Accessible.role, Accessible.Button)
        compare(notice.Accessible.name, data.name)

        const T = caption.implicitHeight
        compare([notice.width, notice.height], [104, T + 16])
        compare([box.x, box.y, box.width, box.height, box.radius, box.border.width], [12, 0, 80, T + 16, 3, 1])
        compare([caption.x, caption.y, caption.width], [12, 8, 80])
        verify(Qt.colorEqual(box.border.color, "#70F8C1"))
        verify(Qt.colorEqual(caption.color, "#70F8C1"))
        verify(Qt.colorEqual(box.color, "#0070F8C1"), "idle fill " + box.color)
    }

    // With its letter spacing the French text is wider than the box: it
    // wraps at its space and the notice grows by a line.
    function test_the_french_text_wraps_and_the_notice_grows() {
        TestHooks.set(AppInfo, "language_index", 1)
        const notice = shown_notice()
        const caption = findChild(notice, "caption")
        compare(caption.lineCount, 1)
        const english_height = notice.height
        const sidebar = notice.parent.parent
        const settings_y = findChild(sidebar, "sidebar_entry_4").y
        TestHooks.set(AppInfo, "language_index", 0)
        compare(caption.lineCount, 2)
        verify(notice.height > english_height)
        compare(notice.height, caption.implicitHeight + 16)
        compare(findChild(sidebar, "sidebar_entry_4").y, settings_y)
        compare(notice.mapToItem(sidebar, 0, 0).y + notice.height + 8, settings_y)
    }

    function test_hover_fills_the_box_data() {
        return [
            { tag: "over the box", x: 52 },
            { tag: "the margin left of the box", x: 4 },
            { tag: "the margin right of the box", x: 100 },
        ]
    }

    function test_hover_fills_the_box(data) {
        const notice = shown_notice()
        const box = findChild(notice, "box")
        mouseMove(notice, data.x, notice.height / 2)
        // The fill takes 120 ms.
        verify(!Qt.colorEqual(box.color, "#3370F8C1"))
        tryVerify(() => Qt.colorEqual(box.color, "#3370F8C1"), 5000, "hovered fill " + box.color)
        verify(Qt.colorEqual(box.border.color, "#70F8C1"))
        verify(Qt.colorEqual(findChild(notice, "caption").color, "#70F8C1"))
        mouseMove(test_case, test_case.width - 1, test_case.height - 1)
        tryVerify(() => Qt.colorEqual(box.color, "#0070F8C1"), 5000, "idle fill " + box.color)
    }

    function test_a_click_shows_the_about_page_data() {
        return [
            { tag: "from Profil", shown: 0, x: 52 },
            { tag: "from Amis, in the left margin", shown: 3, x: 4 },
            { tag: "from À propos, again", shown: 5, x: 52 },
            { tag: "from no page", shown: 8, x: 100 },
        ]
    }

    // The page is set before page_changed is raised; on À propos it does not
    // step back.
    function test_a_click_shows_the_about_page(data) {
        Navigation.current_page = data.shown
        const notice = shown_notice()
        mouseClick(notice, data.x, notice.height / 2)
        compare(events, [["page_changed", 5, 5]])
        compare(Navigation.current_page, 5)
    }

    function test_the_accessibility_action_clicks(data) {
        Navigation.current_page = data.shown
        const notice = shown_notice()
        notice.Accessible.pressAction()
        compare(events, [["page_changed", 5, 5]])
        compare(Navigation.current_page, 5)
    }

    function test_the_accessibility_action_clicks_data() {
        return test_a_click_shows_the_about_page_data()
    }
}

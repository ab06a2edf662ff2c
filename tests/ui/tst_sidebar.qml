import QtQuick
import QtTest
import Zendrift
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "Sidebar"
    when: windowShown
    width: 300
    height: 1000
    visible: true

    Component { id: sidebar_component; Sidebar {} }

    // Each callback with the page it carries and the page shown when it is
    // raised, in order.
    property var events: []
    // The keys that the sidebar lets through to its holder.
    property var passed_keys: []

    Keys.onPressed: (event) => passed_keys.push(event.key)

    Connections {
        target: Navigation
        function onPage_changed(page) { test_case.events.push(["page_changed", page, Navigation.current_page]) }
        function onBack_requested(page) { test_case.events.push(["back_requested", page, Navigation.current_page]) }
        function onRefresh_requested(page) { test_case.events.push(["refresh_requested", page, Navigation.current_page]) }
        function onOpen_my_profile() { test_case.events.push(["open_my_profile", Navigation.current_page]) }
    }

    function init() {
        events = []
        passed_keys = []
    }

    function cleanup() {
        Navigation.current_page = 0
        TestHooks.set(AppInfo, "language_index", 0)
        TestHooks.set(Navigation, "update_available", false)
        TestHooks.set(Navigation, "my_profile_set", false)
        TestHooks.set(Theme, "is_night", false)
        mouseMove(test_case, test_case.width - 1, test_case.height - 1)
    }

    function make_sidebar(column_height) {
        const sidebar = createTemporaryObject(sidebar_component, test_case, { height: column_height || 800 })
        verify(sidebar)
        return sidebar
    }

    function entry(sidebar, page) {
        return findChild(sidebar, "sidebar_entry_" + page)
    }

    function pill(sidebar, page) {
        return findChild(entry(sidebar, page), "pill")
    }

    // The notice's element, null while the slot holds none.
    function notice_of(sidebar) {
        return findChild(sidebar, "update_notice_slot").item
    }

    function colour_is(actual, expected) {
        return Qt.colorEqual(actual, expected)
    }

    // After the 180 ms slide, where the pill of every entry sits.
    function check_pills_settled(sidebar, active_page) {
        for (let page = 0; page < 6; ++page) {
            const extended = page === active_page
            tryCompare(pill(sidebar, page), "x", extended ? 12 : 22, 5000, "pill of page " + page)
            compare(pill(sidebar, page).width, extended ? 92 : 82, "pill of page " + page)
            compare(entry(sidebar, page).active, extended)
        }
    }

    function test_column_offsets_data() {
        return [
            { tag: "700 px", column_height: 700, notice: false, language: 0 },
            { tag: "800 px", column_height: 800, notice: false, language: 0 },
            { tag: "1000 px", column_height: 1000, notice: false, language: 1 },
            { tag: "700 px with the French notice", column_height: 700, notice: true, language: 0 },
            { tag: "800 px with the English notice", column_height: 800, notice: true, language: 1 },
            { tag: "1000 px with the French notice", column_height: 1000, notice: true, language: 0 },
        ]
    }

    function test_column_offsets(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        TestHooks.set(Navigation, "update_available", data.notice)
        const sidebar = make_sidebar(data.column_height)
        const H = data.column_height
        const card = findChild(sidebar, "sidebar_profile_card")
        const caption = findChild(card, "caption")
        verify(caption.height > 0)
        const C = 56 + 2 + caption.height
        compare([card.x, card.y, card.width, card.height], [0, 12, 104, C])

        // Padding 12, the card, 8, the 4 px gap, 8, then 62 px entries 8 apart.
        for (let page = 0; page < 4; ++page) {
            const item = entry(sidebar, page)
            compare([item.x, item.y, item.width, item.height], [0, 12 + C + 8 + 4 + 8 + page * 70, 104, 62], "entry " + page)
        }
        // Bottom padding 16 under the last entry.
        compare([entry(sidebar, 4).x, entry(sidebar, 4).y, entry(sidebar, 4).width, entry(sidebar, 4).height], [0, H - 148, 104, 62])
        compare([entry(sidebar, 5).x, entry(sidebar, 5).y, entry(sidebar, 5).width, entry(sidebar, 5).height], [0, H - 78, 104, 62])

        const notice = notice_of(sidebar)
        if (!data.notice) {
            compare(notice, null)
            return
        }
        verify(notice)
        const T = findChild(notice, "caption").implicitHeight
        const N = T + 16
        compare([notice.mapToItem(sidebar, 0, 0).x, notice.width, notice.height], [0, 104, N])
        compare(notice.mapToItem(sidebar, 0, 0).y, H - 156 - N)
        compare(notice.mapToItem(sidebar, 0, 0).y + N + 8, entry(sidebar, 4).y)
    }

    function test_the_notice_moves_nothing() {
        const sidebar = make_sidebar(800)
        const before = []
        for (let page = 0; page < 6; ++page)
            before.push(entry(sidebar, page).y)
        TestHooks.set(Navigation, "update_available", true)
        verify(notice_of(sidebar))
        for (let page = 0; page < 6; ++page)
            compare(entry(sidebar, page).y, before[page], "entry " + page)
        TestHooks.set(Navigation, "update_available", false)
        compare(notice_of(sidebar), null)
        for (let page = 0; page < 6; ++page)
            compare(entry(sidebar, page).y, before[page], "entry " + page)
    }

    function test_labels_and_colours_data() {
        return [
            { tag: "Profil", page: 0, french: "Profil", english: "Profile", colour: "#5DB7DE" },
            { tag: "Historique", page: 1, french: "Historique", english: "History", colour: "#F2AE2B" },
            { tag: "Héros", page: 2, french: "Héros", english: "Heroes", colour: "#BC80EA" },
            { tag: "Amis", page: 3, french: "Amis", english: "Friends", colour: "#A0D658" },
            { tag: "Paramètres", page: 4, french: "Paramètres", english: "Settings", colour: "#BEBBB3" },
            { tag: "À propos", page: 5, french: "À propos", english: "About", colour: "#BEBBB3" },
        ]
    }

    function test_labels_and_colours(data) {
        const sidebar = make_sidebar(800)
        const item = entry(sidebar, data.page)
        const y = item.y
        compare(item.label, data.french)
        compare(item.Accessible.name, data.french)
        TestHooks.set(AppInfo, "language_index", 1)
        compare(item.label, data.english)
        compare(item.Accessible.name, data.english)
        compare(item.y, y)
        TestHooks.set(AppInfo, "language_index", 2)
        compare(item.label, data.french)

        const label = findChild(item, "label")
        compare(label.text, data.french)
        // The entry carries the label as its name; the text is hidden.
        verify(label.Accessible.ignored)
        compare([label.font.family, label.font.pixelSize, label.font.weight], ["Hanken Grotesk", 11, 700])
        verify(colour_is(label.color, "#16130F"), "label " + label.color)
        verify(colour_is(pill(sidebar, data.page).color, data.colour), "pill " + pill(sidebar, data.page).color)
        const icon = findChild(item, "icon")
        verify(icon.natural_size.width > 0, "the icon's drawing loads")
        compare([icon.width, icon.height], [28, 28])
        compare(icon.Accessible.role, Accessible.Graphic)
        verify(colour_is(icon.color, "#16130F"), "icon " + icon.color)
        // The appearance changes nothing here.
        TestHooks.set(Theme, "is_night", true)
        verify(colour_is(pill(sidebar, data.page).color, data.colour))
        verify(colour_is(icon.color, "#16130F"))
    }

    function test_clicks_data() {
        return [
            { tag: "Amis from Profil", shown: 0, page: 3, x: 60,
              events: [["page_changed", 3, 3]], after: 3 },
            { tag: "the margin left of the Historique pill", shown: 0, page: 1, x: 4,
              events: [["page_changed", 1, 1]], after: 1 },
            { tag: "Paramètres from À propos", shown: 5, page: 4, x: 60,
              events: [["page_changed", 4, 4]], after: 4 },
            { tag: "the entry shown, Historique", shown: 1, page: 1, x: 60,
              events: [["back_requested", 1, 1]], after: 1 },
            { tag: "the margin left of the active À propos pill", shown: 5, page: 5, x: 4,
              events: [["back_requested", 5, 5]], after: 5 },
            { tag: "Profil from a page outside 0 to 5", shown: 7, page: 0, x: 60,
              events: [["page_changed", 0, 0]], after: 0 },
        ]
    }

    function test_clicks(data) {
        const sidebar = make_sidebar(800)
        Navigation.current_page = data.shown
        mouseClick(entry(sidebar, data.page), data.x, 31)
        compare(events, data.events)
        compare(Navigation.current_page, data.after)
    }

    function test_clicks_by_accessibility(data) {
        const sidebar = make_sidebar(800)
        Navigation.current_page = data.shown
        const item = entry(sidebar, data.page)
        compare(item.Accessible.role, Accessible.PageTab)
        item.Accessible.pressAction()
        compare(events, data.events)
        compare(Navigation.current_page, data.after)
    }

    function test_clicks_by_accessibility_data() {
        return test_clicks_data()
    }

    // The card, then the entries from the top, whether or not the notice is
    // there; a click takes no focus.
    function test_tab_walks_the_column_in_order_data() {
        return [
            { tag: "without the notice", notice: false },
            { tag: "with the notice", notice: true },
        ]
    }

    function test_tab_walks_the_column_in_order(data) {
        TestHooks.set(Navigation, "update_available", data.notice)
        const sidebar = make_sidebar(800)
        const card = findChild(sidebar, "sidebar_profile_card")
        card.forceActiveFocus(Qt.TabFocusReason)
        for (let page = 0; page < 6; ++page) {
            keyClick(Qt.Key_Tab)
            verify(entry(sidebar, page).activeFocus, "entry " + page)
        }
        keyClick(Qt.Key_Backtab)
        verify(entry(sidebar, 4).activeFocus, "back to entry 4")
        mouseClick(entry(sidebar, 1), 60, 31)
        verify(entry(sidebar, 4).activeFocus, "the click took no focus")
        compare(events, [["page_changed", 1, 1]])
    }

    // Each row of the click table, and the card, by each key.
    function test_keys_click_data() {
        const targets = test_clicks_data().concat([
            { tag: "the card", shown: 2, page: "card", events: [["open_my_profile", 2]], after: 2 },
        ])
        const out = []
        for (const key of [["Space", Qt.Key_Space], ["Return", Qt.Key_Return], ["Enter", Qt.Key_Enter]]) {
            for (const target of targets)
                out.push({ tag: target.tag + ", " + key[0], key: key[1], shown: target.shown, page: target.page,
                           events: target.events, after: target.after })
        }
        return out
    }

    function test_keys_click(data) {
        const sidebar = make_sidebar(800)
        Navigation.current_page = data.shown
        const item = data.page === "card" ? findChild(sidebar, "sidebar_profile_card") : entry(sidebar, data.page)
        item.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(events, data.events)
        compare(Navigation.current_page, data.after)
        // Escape and F5 go on to the window's key handler.
        keyClick(Qt.Key_Escape)
        keyClick(Qt.Key_F5)
        compare(passed_keys, [Qt.Key_Escape, Qt.Key_F5])
        compare(events, data.events)
    }

    function test_a_disabled_entry_refuses_every_path_data() {
        const out = []
        for (const target of [
                 { name: "an inactive entry", page: 3, once: [["page_changed", 3, 3]] },
                 { name: "the active entry", page: 0, once: [["back_requested", 0, 0]] },
                 { name: "the card", page: "card", once: [["open_my_profile", 0]] }]) {
            for (const path of [{ name: "pointer", path: "pointer" }, { name: "Space", path: "key", key: Qt.Key_Space },
                                { name: "Return", path: "key", key: Qt.Key_Return },
                                { name: "accessibility action", path: "accessible" }])
                out.push({ tag: target.name + ", " + path.name, page: target.page, once: target.once,
                           path: path.path, key: path.key })
        }
        return out
    }

    // Disabled while it holds the focus, then enabled again.
    function test_a_disabled_entry_refuses_every_path(data) {
        const sidebar = make_sidebar(800)
        const item = data.page === "card" ? findChild(sidebar, "sidebar_profile_card") : entry(sidebar, data.page)
        const act = () => {
            if (data.path === "pointer")
                mouseClick(item, 60, 20)
            else if (data.path === "key")
                keyClick(data.key)
            else
                item.Accessible.pressAction()
        }
        item.forceActiveFocus(Qt.TabFocusReason)
        item.enabled = false
        act()
        compare(events, [])
        compare(Navigation.current_page, 0)
        item.enabled = true
        verify(item.activeFocus, "the focus comes back with the entry")
        act()
        compare(events, data.once)
    }

    function test_the_active_entry_is_selected_for_accessibility_data() {
        return [
            { tag: "Profil", shown: 0 },
            { tag: "Amis", shown: 3 },
            { tag: "À propos", shown: 5 },
            { tag: "no page", shown: 6 },
        ]
    }

    function test_the_active_entry_is_selected_for_accessibility(data) {
        const sidebar = make_sidebar(800)
        Navigation.current_page = data.shown
        for (let page = 0; page < 6; ++page) {
            const item = entry(sidebar, page)
            verify(item.Accessible.selectable)
            compare(item.Accessible.selected, page === data.shown, "entry " + page)
        }
    }

    function test_the_pill_slides_to_the_edge_of_the_page_shown_data() {
        return [
            { tag: "Profil to Amis", from: 0, to: 3 },
            { tag: "Paramètres to À propos", from: 4, to: 5 },
            { tag: "Héros to no page", from: 2, to: 9 },
        ]
    }

    function test_the_pill_slides_to_the_edge_of_the_page_shown(data) {
        Navigation.current_page = data.from
        const sidebar = make_sidebar(800)
        check_pills_settled(sidebar, data.from)
        Navigation.current_page = data.to
        // The slide takes 180 ms: it has not arrived yet.
        verify(pill(sidebar, data.from).x < 21, "old pill " + pill(sidebar, data.from).x)
        if (data.to < 6)
            verify(pill(sidebar, data.to).x > 13, "new pill " + pill(sidebar, data.to).x)
        check_pills_settled(sidebar, data.to)
        // The pill runs from its inset to the sidebar's right edge.
        compare(pill(sidebar, 0).x + pill(sidebar, 0).width, 104)
    }

    function test_the_hover_layer_darkens_only_inactive_pills_data() {
        return [
            { tag: "an inactive entry", page: 2, x: 60, layer: "#2E15171B" },
            { tag: "the margin of an inactive entry", page: 4, x: 3, layer: "#2E15171B" },
            { tag: "the active entry", page: 0, x: 60, layer: "#0015171B" },
        ]
    }

    function test_the_hover_layer_darkens_only_inactive_pills(data) {
        const sidebar = make_sidebar(800)
        const item = entry(sidebar, data.page)
        const layer = findChild(item, "hover_layer")
        verify(colour_is(layer.color, "#0015171B"))
        mouseMove(item, data.x, 31)
        tryVerify(() => colour_is(layer.color, data.layer), 5000, "layer " + layer.color)
        verify(colour_is(findChild(item, "icon").color, "#16130F"))
        mouseMove(test_case, test_case.width - 1, test_case.height - 1)
        tryVerify(() => colour_is(layer.color, "#0015171B"), 5000, "layer " + layer.color)
    }

    // The disc, emblem and caption of the card by state, after their
    // transitions.
    function test_the_profile_card_states_data() {
        return [
            { tag: "not own, elsewhere", own: false, pointer: "elsewhere", disc: 0, emblem: "#F4E9D3", caption: "#C2B6A0" },
            { tag: "not own, over", own: false, pointer: "over", disc: 56, fill: "#26F4E9D3", emblem: "#F4E9D3", caption: "#F4E9D3" },
            { tag: "not own, pressed", own: false, pointer: "pressed", disc: 40, fill: "#26F4E9D3", emblem: "#F4E9D3", caption: "#F4E9D3" },
            { tag: "own, elsewhere", own: true, pointer: "elsewhere", disc: 56, fill: "#3370F8C1", emblem: "#70F8C1", caption: "#70F8C1" },
            { tag: "own, over", own: true, pointer: "over", disc: 56, fill: "#3370F8C1", emblem: "#70F8C1", caption: "#70F8C1" },
            { tag: "own, pressed", own: true, pointer: "pressed", disc: 40, fill: "#3370F8C1", emblem: "#70F8C1", caption: "#70F8C1" },
        ]
    }

    function test_the_profile_card_states(data) {
        TestHooks.set(Navigation, "my_profile_set", data.own)
        const sidebar = make_sidebar(800)
        const card = findChild(sidebar, "sidebar_profile_card")
        const disc = findChild(card, "disc")
        const emblem = findChild(card, "emblem")
        const caption = findChild(card, "caption")
        if (data.pointer !== "elsewhere")
            mouseMove(card, 52, 28)
        if (data.pointer === "pressed")
            mousePress(card, 52, 28)
        tryCompare(disc, "width", data.disc)
        compare(disc.height, data.disc)
        compare([disc.x, disc.y, disc.radius], [(56 - data.disc) / 2, (56 - data.disc) / 2, data.disc / 2])
        if (data.fill)
            tryVerify(() => colour_is(disc.color, data.fill), 5000, "disc " + disc.color)
        tryVerify(() => colour_is(emblem.color, data.emblem), 5000, "emblem " + emblem.color)
        tryVerify(() => colour_is(caption.color, data.caption), 5000, "caption " + caption.color)
        verify(emblem.natural_size.width > 0, "the emblem's drawing loads")
        compare([emblem.mapToItem(card, 0, 0).x, emblem.mapToItem(card, 0, 0).y, emblem.width, emblem.height], [32, 8, 40, 40])
        if (data.pointer === "pressed")
            mouseRelease(card, 52, 28)
        compare(events, data.pointer === "pressed" ? [["open_my_profile", 0]] : [])
    }

    function test_the_card_disc_grows_back_after_a_click() {
        const sidebar = make_sidebar(800)
        const card = findChild(sidebar, "sidebar_profile_card")
        const disc = findChild(card, "disc")
        mouseMove(card, 52, 28)
        // Growing takes 180 ms.
        verify(disc.width < 56)
        tryCompare(disc, "width", 56)
        mousePress(card, 52, 28)
        tryCompare(disc, "width", 40)
        mouseRelease(card, 52, 28)
        tryCompare(disc, "width", 56)
        compare(events, [["open_my_profile", 0]])
        compare(Navigation.current_page, 0)
    }

    function test_the_card_lights_up_without_the_pointer() {
        const sidebar = make_sidebar(800)
        const card = findChild(sidebar, "sidebar_profile_card")
        TestHooks.set(Navigation, "my_profile_set", true)
        tryCompare(findChild(card, "disc"), "width", 56)
        tryVerify(() => colour_is(findChild(card, "caption").color, "#70F8C1"))
        TestHooks.set(Navigation, "my_profile_set", false)
        tryCompare(findChild(card, "disc"), "width", 0)
        tryVerify(() => colour_is(findChild(card, "caption").color, "#C2B6A0"))
    }

    function test_the_card_for_accessibility_data() {
        return [
            { tag: "French, no own account", language: 0, own: false, name: "Mon profil", caption: "MOI" },
            { tag: "English, own account", language: 1, own: true, name: "My profile", caption: "ME" },
        ]
    }

    // Raised whatever the card's state; the card changes no page itself.
    function test_the_card_for_accessibility(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        TestHooks.set(Navigation, "my_profile_set", data.own)
        Navigation.current_page = 2
        const sidebar = make_sidebar(800)
        const card = findChild(sidebar, "sidebar_profile_card")
        compare(card.Accessible.role, Accessible.Button)
        compare(card.Accessible.name, data.name)
        compare(findChild(card, "caption").text, data.caption)
        compare(findChild(card, "emblem").Accessible.role, Accessible.Graphic)
        card.Accessible.pressAction()
        compare(events, [["open_my_profile", 2]])
        compare(Navigation.current_page, 2)
    }
}

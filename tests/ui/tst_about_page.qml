import QtQuick
import QtTest
import Zendrift
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "AboutPage"
    when: windowShown
    visible: true
    width: 1500
    height: 900

    Component { id: host_component; Item {} }
    Component { id: page_component; AboutPage {} }
    Component { id: card_component; IdentityCard {} }
    Component { id: link_component; LinkCard { label: "Deadlock API"; url: "https://deadlock-api.com/" } }

    function cleanup() {
        TestHooks.set(AppInfo, "language_index", 0)
        TestHooks.set(AppInfo, "version", "")
        TestHooks.set(AppInfo, "toolkit_version", "")
        TestHooks.set(Theme, "is_night", false)
        Navigation.current_page = 0
    }

    function make(w, h) {
        const host = createTemporaryObject(host_component, test_case, { width: w, height: h })
        const page = page_component.createObject(host)
        TestHooks.frame_shown(page)
        return page
    }

    function in_tree_order(item, keep, found) {
        if (keep(item))
            found.push(item)
        for (let i = 0; i < item.children.length; ++i)
            in_tree_order(item.children[i], keep, found)
        return found
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function test_blocks_in_order_data() {
        return [
            { tag: "fr", language: 0, titles: ["MISE À JOUR", "CRÉDITS", "INTERFACE", "MENTIONS"],
              title: "À PROPOS", subtitle: "VERSION · MISE À JOUR · CRÉDITS" },
            { tag: "en", language: 1, titles: ["UPDATE", "CREDITS", "INTERFACE", "NOTICES"],
              title: "ABOUT", subtitle: "VERSION · UPDATE · CREDITS" },
        ]
    }

    function test_blocks_in_order(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const page = make(968, 700)
        const blocks = findChild(page, "blocks")
        compare(Array.from(blocks.children).map((block) => block.objectName),
                ["identity_card", "update_card", "credits_section", "interface_section", "notices_section"])
        const headings = in_tree_order(page, (item) => item.objectName === "heading", [])
        compare(headings.map((heading) => heading.text), data.titles)
        const frame = findChild(page, "page_frame")
        compare(findChild(frame, "title").text, data.title)
        compare(findChild(frame, "subtitle").text, data.subtitle)
    }

    function test_blocks_are_640_wide_and_packed_from_the_top_data() {
        return [ { tag: "968", w: 968, h: 700 }, { tag: "1492", w: 1492, h: 800 } ]
    }

    function test_blocks_are_640_wide_and_packed_from_the_top(data) {
        const page = make(data.w, data.h)
        const blocks = findChild(page, "blocks")
        compare(blocks.width, 640)
        let y = 0
        for (const block of Array.from(blocks.children)) {
            compare(block.width, 640)
            compare(block.y, y)
            y += block.height + 24
        }
        const badge_frame = findChild(page, "badge_frame")
        compare([badge_frame.x, badge_frame.width], [0, 264])
        const badge = findChild(page, "toolkit_badge")
        compare([badge.x, badge.y, badge.width, badge.height], [12, 12, 240, badge_frame.height - 24])
        same_colour(badge_frame.color, "#16130F", "badge frame")
    }

    function test_identity_block_data() {
        return [ { tag: "day", night: false }, { tag: "night", night: true } ]
    }

    function test_identity_block(data) {
        TestHooks.set(Theme, "is_night", data.night)
        const page = make(968, 700)
        const card = findChild(page, "identity_card")
        compare([card.x, card.y, card.width], [0, 0, 640])
        // Two one-line texts stay under the emblem's 72 px.
        compare(card.height, 120)
        const background = findChild(card, "background")
        compare([background.width, background.height, background.radius], [640, 120, 3])
        same_colour(background.color, "#16130F", "background")
        const frame = findChild(card, "dotted_frame")
        compare([frame.x, frame.y, frame.width, frame.height], [3, 3, 634, 114])
        same_colour(frame.colour, "#4DF4E9D3", "dotted frame")
        const logo = findChild(card, "logo")
        compare(logo.mapToItem(card, 0, 0), Qt.point(24, 24))
        compare([logo.width, logo.height], [72, 72])
        verify(String(logo.source).endsWith("/icons/logo_mark.svg"))
        // The keyhole at its centre is in the emblem's own white, not tinted
        // cream; grabbed through the host at the window's origin, where the
        // grab's rectangle and the scene agree.
        const host = page.parent
        const centre = logo.mapToItem(host, 36, 36)
        same_colour(grabImage(host).pixel(centre.x, centre.y), "#FFFFFF", "logo")
        compare(logo.Accessible.role, Accessible.Graphic)
        const column = findChild(card, "text_column")
        compare([column.x, column.y], [120, 24])
        verify(column.width <= 496)
        const name = findChild(card, "product_name")
        compare(name.text, "ZENDRIFT")
        compare([name.font.family, name.font.pixelSize, name.font.weight], ["Jost", 24, 800])
        fuzzyCompare(name.font.letterSpacing, 2.4, 1 / 64)
        same_colour(name.color, "#F4E9D3", "product name")
        compare(name.Accessible.name, "ZENDRIFT")
        const tagline = findChild(card, "tagline")
        compare(tagline.mapToItem(column, 0, 0).y, name.y + name.height + 4)
        // The pair is centred in the 72 px between the paddings.
        fuzzyCompare(name.y, (72 - (name.height + 4 + tagline.height)) / 2, 0.001)
    }

    function test_version_line_data() {
        return [
            { tag: "fr", language: 0, version: "0.4.0", text: "COMPAGNON DE STATISTIQUES POUR DEADLOCK · VERSION 0.4.0" },
            { tag: "en", language: 1, version: "0.4.0", text: "STATISTICS COMPANION FOR DEADLOCK · VERSION 0.4.0" },
            { tag: "other", language: 3, version: "1.2.3-rc1", text: "COMPAGNON DE STATISTIQUES POUR DEADLOCK · VERSION 1.2.3-rc1" },
            { tag: "empty version", language: 0, version: "", text: "COMPAGNON DE STATISTIQUES POUR DEADLOCK · VERSION " },
            { tag: "braces in the version", language: 1, version: "{}", text: "STATISTICS COMPANION FOR DEADLOCK · VERSION {}" },
        ]
    }

    function test_version_line(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        TestHooks.set(AppInfo, "version", data.version)
        const page = make(968, 700)
        const tagline = findChild(page, "tagline")
        compare(tagline.text, data.text)
        compare(tagline.Accessible.name, data.text)
        compare(tagline.textFormat, Text.PlainText)
        Navigation.current_page = 5
        same_colour(tagline.color, "#BEBBB3", "tagline")
        TestHooks.set(AppInfo, "version", "9.9.9")
        verify(tagline.text.endsWith("VERSION 9.9.9"))
    }

    function test_a_narrow_card_elides_its_texts() {
        TestHooks.set(AppInfo, "version", "0.4.0")
        const card = createTemporaryObject(card_component, test_case, { width: 300, height: 120 })
        compare(findChild(card, "text_column").width, 300 - 144)
        verify(findChild(card, "tagline").truncated)
        compare(findChild(card, "logo").width, 72)
        verify(card.minimum_width < 300)
        verify(card.implicitWidth > 300)
    }

    function test_last_block_can_be_scrolled_into_view_data() {
        return [
            { tag: "smallest window", h: 700, must_scroll: false },
            { tag: "lower still", h: 300, must_scroll: true },
        ]
    }

    function test_last_block_can_be_scrolled_into_view(data) {
        const page = make(968, data.h)
        const scroller = findChild(page, "about_scroller")
        compare(scroller.height, data.h - 138)
        if (data.must_scroll)
            verify(scroller.contentHeight > scroller.height)
        scroller.contentY = Math.max(scroller.contentHeight - scroller.height, 0)
        const notice = findChild(page, "independence_notice")
        const top = notice.mapToItem(scroller, 0, 0).y
        verify(top >= 0, "top " + top)
        verify(top + notice.height <= scroller.height + 0.5, "bottom " + (top + notice.height))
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
        const scroller = findChild(page, "about_scroller")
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

    function test_link_card_data() {
        return [
            { tag: "one line", width: 640, description: "Une phrase courte." },
            { tag: "three lines", width: 300, description: "Toutes les statistiques et les images du jeu proviennent de ce projet communautaire, et de nulle part ailleurs." },
        ]
    }

    function test_link_card(data) {
        TestHooks.clear_opened_urls()
        const card = createTemporaryObject(link_component, test_case, { width: data.width, description: data.description })
        TestHooks.frame_shown(card)
        const label = findChild(card, "label")
        const description = findChild(card, "description")
        const button = findChild(card, "open_button")
        compare(description.text, data.description)
        compare(description.truncated, false)
        compare(card.implicitHeight, Math.max(label.height + 2 + description.height, 36))
        compare(description.height, description.contentHeight)
        if (data.tag === "three lines")
            verify(description.lineCount >= 3, "lines " + description.lineCount)
        // The texts sit as a pair in the middle, the button beside them.
        const column = findChild(card, "text_column")
        fuzzyCompare(column.y, (card.height - column.height) / 2, 0.001)
        fuzzyCompare(button.y, Math.max(card.height - 36, 0) / 2, 0.001)
        fuzzyCompare(button.x + button.width, data.width, 0.5)
        fuzzyCompare(button.x - column.width, 16, 0.5)
        compare(button.label, "Ouvrir")
        mouseClick(button)
        compare(TestHooks.opened_urls, ["https://deadlock-api.com/"])
        TestHooks.set(AppInfo, "language_index", 1)
        compare(button.label, "Open")
        compare(label.text, "Deadlock API")
    }

    function test_credits_badge_and_licence_data() {
        return [
            { tag: "fr", language: 0, licence: "Distribué sous licence MIT.",
              descriptions: ["Toutes les statistiques et les images du jeu proviennent de ce projet communautaire.",
                             "Polices sous licence SIL Open Font License 1.1, embarquées dans l'application."] },
            { tag: "en", language: 1, licence: "Distributed under the MIT License.",
              descriptions: ["Every statistic and every game image comes from this community project.",
                             "Fonts under the SIL Open Font License 1.1, embedded in the application."] },
        ]
    }

    function test_credits_badge_and_licence(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        TestHooks.set(AppInfo, "toolkit_version", "6.4.2")
        TestHooks.clear_opened_urls()
        const page = make(968, 700)
        compare(["statistics_link", "fonts_link"].map((name) => findChild(findChild(page, name), "label").text),
                ["Deadlock API", "Jost · Hanken Grotesk"])
        compare(["statistics_link", "fonts_link"].map((name) => findChild(findChild(page, name), "description").text),
                data.descriptions)
        const licence = findChild(page, "licence_line")
        compare(licence.text, data.licence)
        compare(licence.elide, Text.ElideRight)
        const notice = findChild(page, "independence_notice")
        // Each block a whole gap under the previous one: nothing overlaps.
        const credits = findChild(page, "credits_section")
        const links = [findChild(page, "statistics_link"), findChild(page, "fonts_link")]
        fuzzyCompare(links[1].y - (links[0].y + links[0].height), 12, 0.5)
        fuzzyCompare(credits.height, links[1].y + links[1].height, 0.5)
        fuzzyCompare(licence.y - (notice.y + notice.height), 12, 0.5)
        const badge = findChild(page, "toolkit_badge")
        compare(findChild(badge, "name").text, "Qt")
        compare(findChild(badge, "version").text, "Version 6.4.2")
        compare(badge.Accessible.name, "Qt")
        mouseClick(badge)
        badge.Accessible.pressAction()
        compare(TestHooks.opened_urls, ["https://www.qt.io/", "https://www.qt.io/"])
    }
}

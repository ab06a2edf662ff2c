import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "ItemTierGroup"
    when: windowShown
    visible: true
    width: 900
    height: 600

    Component {
        id: group_component

        ItemTierGroup {
            width: 600
            height: implicitHeight
        }
    }

    // A list made while the window shows: its later groups wait for a frame.
    Component {
        id: list_host

        Item {
            property alias list: hosted
            property alias tiers: hosted.tiers
            property alias made_at_once: hosted.made_at_once

            width: 600
            height: hosted.implicitHeight

            ItemTierList {
                id: hosted

                width: 600
            }
        }
    }

    Component {
        id: list_component

        ItemTierList {
            width: 600
        }
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(AppInfo, "language_index", 0)
        Navigation.current_page = 0
    }

    function item_row(values) {
        return Object.assign({ icon: "", name: "Mystic Burst", matches_text: "12", matches: 12, pick_rate_text: "4,5 %",
                               win_rate_text: "55,0 %", win_fraction: 0.55, slot: 0 }, values || {})
    }

    function tier_rows(rows) {
        return TestHooks.rows(HeroesState, "hero_item_tiers", rows)
    }

    function make(tier, show_matches) {
        const tiers = tier_rows([Object.assign({ price_text: "800", tier: 1, for_experts: false,
                                                 items: [item_row(), item_row(), item_row()] }, tier || {})])
        const group = createTemporaryObject(group_component, test_case,
                                            { row: tiers.keep(0), show_matches: !!show_matches })
        TestHooks.frame_shown(group)
        return group
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function x_in(item, root) {
        return item.mapToItem(root, 0, 0).x
    }

    function test_an_ordinary_tier_shows_its_cost_its_title_and_its_cards_in_a_row() {
        const group = make()
        const cost = findChild(group, "cost_heading")
        const title = findChild(group, "title")
        verify(cost, "the cost heading")
        compare(findChild(group, "plate").text, "800")
        compare(title.text, "PALIER 1")
        fuzzyCompare(x_in(title, group), 12 + cost.width + 8, 1)
        compare(title.y + title.height, 36)
        compare(findChild(group, "experts_caption"), null)
        const cards = findChild(group, "cards")
        const placed = []
        for (let i = 0; i < cards.children.length; ++i)
            if (cards.children[i].objectName === "bought_item")
                placed.push([cards.children[i].mapToItem(group, 0, 0).x, cards.children[i].mapToItem(group, 0, 0).y])
        compare(placed, [[16, 48], [112, 48], [208, 48]])
        compare(group.implicitHeight, findChild(group, "bought_item").implicitHeight + 64)
    }

    function test_the_experts_caption_and_dark_panel_from_tier_4_data() {
        return [
            { tag: "profile, night", page: 0, night: true, accent: "#5DB7DE" },
            { tag: "profile, day", page: 0, night: false, accent: "#5DB7DE" },
            { tag: "heroes, day", page: 2, night: false, accent: "#BC80EA" },
        ]
    }

    function test_the_experts_caption_and_dark_panel_from_tier_4(data) {
        TestHooks.set(Theme, "is_night", data.night)
        Navigation.current_page = data.page
        const group = make({ tier: 4, for_experts: true })
        const caption = findChild(group, "caption")
        verify(caption, "the caption")
        compare(caption.text, "POUR EXPERTS")
        same_colour(caption.color, data.accent, "caption")
        compare(caption.mapToItem(group, 0, 0).y + caption.height, 36)
        const title = findChild(group, "title")
        compare(title.text, "PALIER 4")
        verify(x_in(caption, group) >= x_in(title, group) + title.width + 8 - 1, "after the title")
        same_colour(findChild(group, "frame").color, "#16130F", "panel")
        same_colour(findChild(group, "frame").border.color, "#16130F", "panel border")
        same_colour(findChild(group, "dotted_frame").colour, "#4DF4E9D3", "dots on dark")
        same_colour(title.color, "#F4E9D3", "title on dark")
        same_colour(findChild(group, "win_rate").color, "#70F8C1", "a winning item on dark")
    }

    function test_texts_by_language_and_an_unreadable_row_data() {
        return [
            { tag: "English", language: 1, title: "TIER 4", caption: "FOR EXPERTS" },
            { tag: "language 2 reads as French", language: 2, title: "PALIER 4", caption: "POUR EXPERTS" },
        ]
    }

    function test_texts_by_language_and_an_unreadable_row(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const group = make({ tier: 4, for_experts: true, price_text: "" })
        compare(findChild(group, "title").text, data.title)
        compare(findChild(group, "caption").text, data.caption)
        compare(findChild(group, "cost_heading"), null)
        compare(x_in(findChild(group, "title"), group), 12)
        group.row = null
        compare(findChild(group, "title").text, data.title.replace("4", "0"))
        compare(findChild(group, "caption_slot").item, null)
        compare(group.items, null)
        tryCompare(group, "implicitHeight", 64)
    }

    function test_the_second_line_gives_matches_or_the_purchase_share_data() {
        return [
            { tag: "one match", show: true, matches: 1, text: "1 match" },
            { tag: "no match", show: true, matches: 0, text: "0 matchs" },
            { tag: "purchase share", show: false, matches: 1, text: "achat 4,5 %" },
        ]
    }

    function test_the_second_line_gives_matches_or_the_purchase_share(data) {
        const group = make({ items: [item_row({ matches: data.matches, matches_text: String(data.matches),
                                                win_fraction: 0.5, win_rate_text: "\u2014" })] }, data.show)
        compare(findChild(group, "second_line").text, data.text)
        same_colour(findChild(group, "win_rate").color, "#16130F", "exactly 0.5 is not a win")
        group.show_matches = !data.show
        verify(findChild(group, "second_line").text !== data.text, "the mode switches the line")
    }

    function slots_of(list) {
        return Array.prototype.filter.call(list.children, child => child.objectName === "tier_slot")
    }

    function test_the_list_stacks_its_sentence_and_groups_16_apart() {
        const tiers = tier_rows([{ price_text: "500", tier: 1, for_experts: false, items: [item_row()] },
                                 { price_text: "1 250", tier: 2, for_experts: false, items: [item_row(), item_row()] }])
        const list = createTemporaryObject(list_component, test_case,
                                           { tiers: tiers, explanation: "<b>Les objets</b>", show_matches: true })
        const explanation = findChild(list, "explanation")
        compare(explanation.textFormat, Text.PlainText)
        const slots = slots_of(list)
        compare(slots.length, 2)
        tryVerify(() => slots.every(slot => slot.group !== null), 5000, "every group made")
        TestHooks.frame_shown(list)
        const groups = slots.map(slot => slot.group)
        compare(groups.map(group => group.objectName), ["tier_group", "tier_group"])
        compare(slots[0].y, explanation.height + 16)
        compare(slots[1].y, slots[0].y + slots[0].height + 16)
        compare(groups.map(group => group.width), [600, 600])
        compare(groups.map(group => group.mapToItem(list, 0, 0).y), slots.map(slot => slot.y))
        compare(list.implicitHeight, explanation.implicitHeight + groups[0].implicitHeight + groups[1].implicitHeight + 32)
    }

    // The groups after the first are made once a frame is drawn; until then
    // each keeps the place its group takes, so that nothing moves.
    function test_later_groups_keep_their_place_until_they_are_made() {
        const tiers = tier_rows([{ price_text: "500", tier: 1, items: [item_row(), item_row()] },
                                 { price_text: "1 250", tier: 2, items: [item_row(), item_row(), item_row(), item_row()] },
                                 { price_text: "3 000", tier: 3, items: [] },
                                 { price_text: "6 200", tier: 4, for_experts: true, items: [item_row()] }])
        const host = createTemporaryObject(list_host, test_case, { tiers: tiers })
        const list = host.list
        const slots = slots_of(list)
        compare(slots.map(slot => slot.group !== null), [true, false, false, false])
        const before = slots.map(slot => [slot.implicitWidth, slot.implicitHeight])
        tryVerify(() => slots.every(slot => slot.group !== null), 5000, "every group made")
        compare(slots.map(slot => [slot.implicitWidth, slot.implicitHeight]), before)
        compare(slots.map(slot => [slot.group.implicitWidth, slot.group.implicitHeight]), before)
        TestHooks.frame_shown(list)
        compare(slots.map(slot => [slot.group.width, slot.group.height]), before.map(size => [600, size[1]]))
        compare(slots[1].group.implicitWidth, 4 * 96 + 32)
        compare(slots[2].group.implicitHeight, 64)
        compare(findChild(slots[3].group, "title").text, "PALIER 4")
    }

    // Outside a window no frame is drawn to wait for.
    function test_a_list_outside_any_window_makes_every_group_at_once() {
        const tiers = tier_rows([{ price_text: "500", tier: 1, items: [item_row()] },
                                 { price_text: "1 250", tier: 2, items: [item_row()] }])
        const list = createTemporaryObject(list_component, null, { tiers: tiers })
        compare(slots_of(list).map(slot => slot.group !== null), [true, true])
    }

    function test_a_list_made_with_more_groups_at_once() {
        const tiers = tier_rows([{ price_text: "500", tier: 1, items: [item_row()] },
                                 { price_text: "1 250", tier: 2, items: [item_row()] },
                                 { price_text: "3 000", tier: 3, items: [item_row()] }])
        const host = createTemporaryObject(list_host, test_case, { tiers: tiers, made_at_once: 2 })
        compare(slots_of(host.list).map(slot => slot.group !== null), [true, true, false])
        tryVerify(() => slots_of(host.list)[2].group !== null, 5000, "the third group made")
    }
}

import QtQuick
import QtQuick.Layouts
import QtTest
import Zendrift.Common
import "qrc:/qt/qml/Zendrift/Common/card_layout.js" as CardLayout
import Zendrift.Globals

TestCase {
    id: test_case

    name: "BuildCard"
    when: windowShown
    visible: true
    width: 900
    height: 800

    // An entry that reports the constraints its model row asks for.
    Component {
        id: entry_component

        Rectangle {
            required property real minimum_height
            required property real preferred_height
            required property real maximum_height
            required property real minimum_width
            required property real preferred_width
            required property real maximum_width
            required property bool stretches

            objectName: "entry"
            implicitWidth: preferred_width
            implicitHeight: preferred_height
            Layout.minimumHeight: minimum_height
            Layout.maximumHeight: maximum_height
            Layout.minimumWidth: minimum_width
            Layout.maximumWidth: maximum_width
            Layout.fillWidth: stretches
            Layout.fillHeight: stretches
            color: "transparent"
        }
    }

    Component {
        id: model_component

        ListModel {}
    }

    Component {
        id: card_component

        BuildCard {
            width: 500
            height: 400
            title: "BUILDS LES PLUS JOUÉS"
            entry_delegate: entry_component
        }
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function entry(values) {
        const base = { minimum_height: 100, preferred_height: 100, maximum_height: 100,
                       minimum_width: 0, preferred_width: 200, maximum_width: 100000, stretches: false }
        return Object.assign(base, values || {})
    }

    function make_model(count, values) {
        const model = createTemporaryObject(model_component, test_case)
        for (let i = 0; i < count; ++i)
            model.append(entry(values))
        return model
    }

    function make(properties, model) {
        const card = createTemporaryObject(card_component, test_case,
                                           Object.assign({ builds: model || make_model(0) }, properties || {}))
        TestHooks.frame_shown(card)
        return card
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function x_in(item, card) {
        return item.mapToItem(card, 0, 0).x
    }

    function test_frame_follows_the_size() {
        const card = make({ width: 500, height: 400 })
        const frame = findChild(card, "frame")
        compare([frame.x, frame.y, frame.width, frame.height], [0, 14, 500, 386])
        compare(frame.color.a, 0)
        compare(frame.border.width, 1)
        compare(frame.radius, 3)
        const dotted = findChild(card, "dotted_frame")
        compare([dotted.x, dotted.y, dotted.width, dotted.height], [3, 17, 494, 380])
        const heading = findChild(card, "heading_row")
        compare([heading.x, heading.y, heading.width, heading.height], [12, 0, 476, 36])
        const body = findChild(card, "body")
        compare([body.x, body.y, body.width], [16, 48, 468])
        card.width = 300
        card.height = 200
        compare([frame.width, frame.height, dotted.width, dotted.height, heading.width, body.width],
                [300, 186, 294, 180, 276, 268])
    }

    function test_body_height_and_entries_data() {
        return [
            { tag: "no build, tall", count: 0, values: {}, height: 100, body: 36, ys: [], heights: [] },
            { tag: "no build, short", count: 0, values: {}, height: 50, body: 0, ys: [], heights: [] },
            { tag: "three builds, tall", count: 3, values: {}, height: 400, body: 336,
              ys: [0, 100, 200], heights: [100, 100, 100] },
            { tag: "three builds, short", count: 3, values: {}, height: 300, body: 300,
              ys: [0, 100, 200], heights: [100, 100, 100] },
            { tag: "shrink toward the minimums", count: 3, values: { minimum_height: 50, maximum_height: 1000 },
              height: 64 + 240, body: 240, ys: [0, 80, 160], heights: [80, 80, 80] },
            { tag: "a maximum caps the preferred height", count: 2,
              values: { minimum_height: 10, preferred_height: 90, maximum_height: 60 },
              height: 400, body: 336, ys: [0, 60], heights: [60, 60] },
        ]
    }

    function test_body_height_and_entries(data) {
        const card = make({ height: data.height }, make_model(data.count, data.values))
        const body = findChild(card, "body")
        compare(body.height, data.body)
        const entries = card.entry_items
        compare(entries.map(item => item.y), data.ys)
        compare(entries.map(item => item.height), data.heights)
        for (const item of entries) {
            compare([item.x, item.width], [0, 468])
            verify(item.parent === body)
        }
    }

    function test_a_short_card_lets_the_body_pass_its_frame() {
        const card = make({ height: 300 }, make_model(3))
        const body = findChild(card, "body")
        const frame = findChild(card, "frame")
        compare(body.y + body.height - (frame.y + frame.height), 48)
    }

    function test_body_constraints_data() {
        return [
            { tag: "no build", entries: [], width: [0, 0, Infinity], height: [0, 0, Infinity, 0] },
            { tag: "fixed entries", entries: [{}, {}, {}], width: [0, 200, 100000], height: [300, 300, Infinity, 0] },
            { tag: "mixed entries",
              entries: [{ minimum_height: 40, preferred_height: 70, maximum_height: 50, minimum_width: 300,
                          preferred_width: 320, maximum_width: 900, stretches: true },
                        { minimum_height: 20, preferred_height: 30, maximum_height: 1000, minimum_width: 100,
                          preferred_width: 500, maximum_width: 800, stretches: true }],
              width: [300, 500, 800], height: [60, 80, Infinity, 2] },
            { tag: "maximum raised to the widest minimum",
              entries: [{ minimum_width: 600, preferred_width: 650 }, { maximum_width: 300 }],
              width: [600, 600, 600], height: [200, 200, Infinity, 0] },
        ]
    }

    function test_body_constraints(data) {
        const model = createTemporaryObject(model_component, test_case)
        for (const values of data.entries)
            model.append(entry(values))
        const card = make({}, model)
        const across = card.body_width_constraints
        compare([across.minimum, across.preferred, across.maximum], data.width)
        const along = card.body_height_constraints
        compare([along.minimum, along.preferred, along.maximum, along.stretch], data.height)
    }

    function test_entries_follow_the_model() {
        const model = make_model(2)
        const card = make({ height: 400 }, model)
        const first = card.entry_items[0]
        model.append(entry({ minimum_height: 60, preferred_height: 60, maximum_height: 60 }))
        compare(card.entry_items.length, 3)
        verify(card.entry_items[0] === first, "an entry added at the end moves nothing above it")
        compare(card.entry_items.map(item => item.y), [0, 100, 200])
        compare(card.entry_items[2].height, 60)
        model.remove(0)
        compare(card.entry_items.map(item => item.y), [0, 100])
        model.setProperty(0, "preferred_height", 150)
        model.setProperty(0, "maximum_height", 150)
        compare(card.entry_items.map(item => item.y), [0, 150])
        card.width = 300
        compare(card.entry_items.map(item => item.width), [268, 268])
        model.clear()
        compare(card.entry_items.length, 0)
        compare(findChild(card, "body").height, 336)
    }

    function test_heading_row_cells_data() {
        return [
            { tag: "title alone", notched: false, hint: false },
            { tag: "with the notched label", notched: true, hint: false },
            { tag: "with the hint", notched: false, hint: true },
            { tag: "with both", notched: true, hint: true },
        ]
    }

    function test_heading_row_cells(data) {
        const card = make({ width: 700, notched_label_shown: data.notched, notched_label_text: "3",
                            hint_shown: data.hint })
        const title = findChild(card, "title")
        const notched = findChild(card, "notched_label")
        const hint = findChild(card, "hint")
        compare(notched !== null, data.notched)
        compare(hint !== null, data.hint)
        compare([title.y, title.height], [0, 36])
        fuzzyCompare(title.width, title.implicitWidth, 0.01)
        if (data.notched) {
            compare(x_in(notched, card), 12)
            compare([notched.y, notched.height], [0, 28])
            compare(notched.text, "3")
            fuzzyCompare(notched.width, notched.implicitWidth, 0.01)
            fuzzyCompare(x_in(title, card), 12 + notched.width + 8, 0.01)
        } else {
            compare(x_in(title, card), 12)
        }
        if (data.hint) {
            fuzzyCompare(x_in(hint, card), x_in(title, card) + title.width + 8, 0.01)
            compare([hint.y, hint.height], [0, 36])
            fuzzyCompare(hint.width, hint.implicitWidth, 0.01)
            verify(x_in(hint, card) + hint.width < 700 - 12 - 100, "not pushed to the right edge")
        }
    }

    function test_a_90_px_label_puts_the_title_at_110() {
        const card = make({})
        const cells = [CardLayout.constraint(90, 90, 90, 0), CardLayout.constraint(20, 150, Infinity, 0)]
        const slots = CardLayout.pack_start(476, cells, 8)
        compare(slots.map(slot => [slot.position, slot.size]), [[0, 90], [98, 150]])
        compare(12 + slots[1].position, 110)
    }

    function test_pack_start_shares_the_shortage_data() {
        return [
            { tag: "room to spare", available: 300, cells: [[10, 50], [0, 100]], spacing: 8,
              slots: [[0, 50], [58, 100]] },
            { tag: "short of room", available: 88, cells: [[10, 50], [0, 100]], spacing: 8,
              slots: [[0, 30], [38, 50]] },
            { tag: "below the minimums", available: 5, cells: [[10, 50], [0, 100]], spacing: 8,
              slots: [[0, 10], [18, 0]] },
            { tag: "no cell", available: 100, cells: [], spacing: 8, slots: [] },
        ]
    }

    function test_pack_start_shares_the_shortage(data) {
        const card = make({})
        const cells = data.cells.map(cell => CardLayout.constraint(cell[0], cell[1], Infinity, 0))
        const slots = CardLayout.pack_start(data.available, cells, data.spacing)
        compare(slots.map(slot => [slot.position, slot.size]), data.slots)
    }

    function test_a_narrow_card_keeps_the_label_at_its_minimum() {
        const card = make({ width: 60, notched_label_shown: true, notched_label_text: "BUILDS",
                            hint_shown: true })
        const notched = findChild(card, "notched_label")
        const title = findChild(card, "title")
        const hint = findChild(card, "hint")
        compare(notched.width, notched.Layout.minimumWidth)
        verify(title.truncated)
        verify(hint.truncated)
    }

    function test_night_and_day_colours() {
        const card = make({})
        const frame = findChild(card, "frame")
        const dotted = findChild(card, "dotted_frame")
        const title = findChild(card, "title")
        same_colour(frame.border.color, "#9916130F", "frame by day")
        same_colour(dotted.colour, "#9916130F", "dotted frame by day")
        same_colour(title.color, "#16130F", "title by day")
        TestHooks.set(Theme, "is_night", true)
        same_colour(frame.border.color, "#99F4E9D3", "frame by night")
        same_colour(dotted.colour, "#99F4E9D3", "dotted frame by night")
        same_colour(title.color, "#F1E6D0", "title by night")
    }

    function test_texts_data() {
        return [
            { tag: "French", index: 0, hint: "CLIQUE POUR OUVRIR" },
            { tag: "English", index: 1, hint: "CLICK TO OPEN" },
            { tag: "other", index: 3, hint: "CLIQUE POUR OUVRIR" },
        ]
    }

    function test_texts(data) {
        const card = make({ hint_shown: true, title: "<b>BUILDS</b>" })
        TestHooks.set(AppInfo, "language_index", data.index)
        compare(findChild(card, "hint").text, data.hint)
        const title = findChild(card, "title")
        compare(title.text, "<b>BUILDS</b>")
        compare(title.textFormat, Text.PlainText)
    }
}

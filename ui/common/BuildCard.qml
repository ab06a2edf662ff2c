import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import "card_layout.js" as CardLayout

// The card that lists community builds: a titled frame whose body stacks
// one entry per build, each as wide as the body. The host gives the size,
// the builds model and the entry component; each entry reports its sizes
// through the attached Layout properties it sets.
Item {
    id: card

    property var builds: null
    property Component entry_delegate: null
    property string title: ""
    property bool notched_label_shown: false
    property string notched_label_text: ""
    property bool hint_shown: false

    // The entry instances in model order.
    property var entry_items: []

    // What the body asks of the card, in the shape {minimum, preferred,
    // maximum, stretch}; the host sizes the card from them.
    readonly property var body_width_constraints: CardLayout.combine_across(entry_items.map(item => width_constraints(item)))
    readonly property var body_height_constraints: CardLayout.combine_along(entry_items.map(item => height_constraints(item)))
    readonly property real body_height: CardLayout.body_extent(height, body_height_constraints)
    readonly property var body_slots: CardLayout.pack_start(body_height, entry_items.map(item => height_constraints(item)), 0)

    // Where each heading cell goes, by name; an absent optional element
    // takes no cell and no spacing.
    readonly property var heading_layout: {
        const names = []
        const cells = []
        if (notched_label_loader.item) {
            names.push("notched_label")
            cells.push(width_constraints(notched_label_loader.item))
        }
        names.push("title")
        cells.push(width_constraints(title_label))
        if (hint_loader.item) {
            names.push("hint")
            cells.push(width_constraints(hint_loader.item))
        }
        const slots = CardLayout.pack_start(heading_row.width, cells, 8)
        const layout = {}
        names.forEach((name, index) => {
            layout[name] = { x: slots[index].position, width: slots[index].size, minimum: cells[index].minimum }
        })
        return layout
    }

    function width_constraints(item) {
        const layout = item.Layout
        return CardLayout.reported(layout.minimumWidth, layout.preferredWidth, item.implicitWidth, layout.maximumWidth,
                                   layout.fillWidth)
    }

    function height_constraints(item) {
        const layout = item.Layout
        return CardLayout.reported(layout.minimumHeight, layout.preferredHeight, item.implicitHeight,
                                   layout.maximumHeight, layout.fillHeight)
    }

    function collect_entries() {
        const items = []
        for (let index = 0; index < entry_repeater.count; ++index) {
            const item = entry_repeater.itemAt(index)
            if (item)
                items.push(item)
        }
        entry_items = items
    }

    function place_entries() {
        const count = Math.min(entry_items.length, body_slots.length)
        for (let index = 0; index < count; ++index) {
            entry_items[index].y = body_slots[index].position
            entry_items[index].height = body_slots[index].size
        }
    }

    onBody_slotsChanged: place_entries()

    Rectangle {
        id: frame

        objectName: "frame"
        x: 0
        y: 14
        width: Math.max(card.width, 0)
        height: Math.max(card.height - 14, 0)
        color: "transparent"
        border.width: 1
        border.color: ThemeColors.text_dim
        radius: 3
    }

    DottedFrame {
        objectName: "dotted_frame"
        x: 3
        y: 17
        width: Math.max(card.width - 6, 0)
        height: Math.max(card.height - 20, 0)
    }

    Item {
        id: heading_row

        objectName: "heading_row"
        x: 12
        y: 0
        width: Math.max(card.width - 24, 0)
        height: 36

        Loader {
            id: notched_label_loader

            objectName: "notched_label_slot"
            active: card.notched_label_shown
            x: card.heading_layout.notched_label ? card.heading_layout.notched_label.x : 0
            y: 0
            // Never narrower than the label's own minimum, even when the
            // row has no room for it.
            width: card.heading_layout.notched_label
                   ? Math.max(card.heading_layout.notched_label.width, card.heading_layout.notched_label.minimum) : 0

            sourceComponent: NotchedLabel {
                objectName: "notched_label"
            }

            // Set from here: the QML tools type no id of this file inside a loaded component.
            Binding { target: notched_label_loader.item; property: "text"; value: card.notched_label_text }
        }

        TitleLabel {
            id: title_label

            objectName: "title"
            x: card.heading_layout.title.x
            y: 0
            width: card.heading_layout.title.width
            height: 36
            Layout.minimumWidth: Math.min(implicitWidth, title_ellipsis.advanceWidth)
            Layout.preferredWidth: implicitWidth
            text: card.title
            // Packed at the bottom of its 36 px slot, below the frame's top edge.
            verticalAlignment: Text.AlignBottom
            textFormat: Text.PlainText
            color: ThemeColors.text
            TextMetrics {
                id: title_ellipsis

                font: title_label.font
                text: "\u2026"
            }
        }

        Loader {
            id: hint_loader

            objectName: "hint_slot"
            active: card.hint_shown
            x: card.heading_layout.hint ? card.heading_layout.hint.x : 0
            y: 0
            width: card.heading_layout.hint ? card.heading_layout.hint.width : 0
            height: 36

            sourceComponent: HeadingLabel {
                id: hint

                objectName: "hint"
                Layout.minimumWidth: Math.min(implicitWidth, hint_ellipsis.advanceWidth)
                Layout.preferredWidth: implicitWidth
                text: Labels.pick("CLIQUE POUR OUVRIR", "CLICK TO OPEN")
                verticalAlignment: Text.AlignBottom
                Accessible.role: Accessible.StaticText
                Accessible.name: hint.text

                TextMetrics {
                    id: hint_ellipsis

                    font: hint.font
                    text: "\u2026"
                }
            }
        }
    }

    Item {
        id: body

        objectName: "body"
        x: 16
        y: 48
        width: Math.max(card.width - 32, 0)
        height: card.body_height

        Repeater {
            id: entry_repeater

            model: card.builds
            delegate: card.entry_delegate

            // Collected once the last one is there, not once per entry: each
            // collection lays the whole card out again.
            onItemAdded: (index, item) => {
                item.x = 0
                item.width = Qt.binding(() => body.width)
                if (itemAt(count - 1) !== null)
                    card.collect_entries()
            }
            onItemRemoved: card.collect_entries()
        }
    }
}

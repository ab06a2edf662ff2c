import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import "card_layout.js" as CardLayout

// The friends ranked on one hero: a titled card whose body is a table of
// five columns under their titles, one row per friend. The host gives the
// size, the rows model and the row component; each row reports its sizes
// through the attached Layout properties it sets.
Item {
    id: section

    property var rows: null
    property Component row_delegate: null
    property string eyebrow: Labels.pick("ENTRE POTES", "AMONG FRIENDS")
    property bool notched_label_shown: false
    property string notched_label_text: ""
    property bool heading_label_shown: false
    property string heading_label_text: ""

    // The row instances in model order.
    property var row_items: []

    // What the table asks of the section, in the shape {minimum, preferred,
    // maximum, stretch}; the host sizes the section from them.
    readonly property var table_width_constraints: CardLayout.combine_across(
        [header_width_constraints, ...row_items.map(item => width_constraints(item))])
    readonly property var table_height_constraints: CardLayout.combine_along(
        [CardLayout.fixed_cell(header_height_constraints, 32), ...row_items.map(item => CardLayout.fixed_cell(height_constraints(item), 44))])
    readonly property real table_height: CardLayout.body_extent(height, table_height_constraints)

    // The position, matches, win-rate and KDA columns: 20, 56, 84 and 56 px,
    // or their titles' own widths where those are wider ("NO." and "MATCHES"
    // need more than "N°" and "MATCHS").
    readonly property var column_widths: [Math.max(20, Math.ceil(number_title.implicitWidth)),
                                          Math.max(56, Math.ceil(matches_title.implicitWidth)),
                                          Math.max(84, Math.ceil(wins_title.implicitWidth)),
                                          Math.max(56, Math.ceil(kda_title.implicitWidth))]
    // 12 px of padding at each end and 16 px between the five columns.
    readonly property real fixed_width: 24 + 4 * 16 + column_widths.reduce((sum, width) => sum + width, 0)

    readonly property var header_width_constraints: {
        const player = width_constraints(player_title)
        return CardLayout.constraint(fixed_width + player.minimum, fixed_width + player.preferred,
                                     fixed_width + player.maximum, 1)
    }
    readonly property var header_height_constraints: CardLayout.combine_across([
        height_constraints(number_title), height_constraints(player_title), height_constraints(matches_title),
        height_constraints(wins_title), height_constraints(kda_title)])
    readonly property var header_columns: columns_for(header.width, width_constraints(player_title).minimum)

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
        cells.push(width_constraints(title))
        if (heading_label_loader.item) {
            names.push("heading_label")
            cells.push(width_constraints(heading_label_loader.item))
        }
        const slots = CardLayout.pack_start(heading_row.width, cells, 8)
        const layout = {}
        names.forEach((name, index) => {
            layout[name] = { x: slots[index].position, width: slots[index].size, minimum: cells[index].minimum }
        })
        return layout
    }

    // The fixed columns, 12 px of padding at each end and 16 px between
    // columns; the player column takes the rest.
    function columns_for(row_width, player_minimum) {
        const player = Math.max(row_width - section.fixed_width, player_minimum)
        const [number, matches, wins, kda] = section.column_widths
        const columns = []
        let x = 12
        for (const width of [number, player, matches, wins, kda]) {
            columns.push({ x: x, width: width })
            x += width + 16
        }
        return columns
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

    function collect_rows() {
        const items = []
        for (let index = 0; index < row_repeater.count; ++index) {
            const item = row_repeater.itemAt(index)
            if (item) {
                item.y = 32 + 44 * items.length
                items.push(item)
            }
        }
        row_items = items
    }

    Rectangle {
        id: frame

        objectName: "frame"
        x: 0
        y: 14
        width: Math.max(section.width, 0)
        height: Math.max(section.height - 14, 0)
        color: "transparent"
        border.width: 1
        border.color: ThemeColors.text_dim
        radius: 3
    }

    DottedFrame {
        objectName: "dotted_frame"
        x: 3
        y: 17
        width: Math.max(section.width - 6, 0)
        height: Math.max(section.height - 20, 0)
    }

    Item {
        id: heading_row

        objectName: "heading_row"
        x: 12
        y: 0
        width: Math.max(section.width - 24, 0)
        height: 36

        Loader {
            id: notched_label_loader

            objectName: "notched_label_slot"
            active: section.notched_label_shown
            x: section.heading_layout.notched_label ? section.heading_layout.notched_label.x : 0
            y: 0
            // Never narrower than the label's own minimum, even when the
            // row has no room for it.
            width: section.heading_layout.notched_label
                   ? Math.max(section.heading_layout.notched_label.width, section.heading_layout.notched_label.minimum) : 0

            sourceComponent: NotchedLabel {
                objectName: "notched_label"
            }

            // Set from here: the QML tools type no id of this file inside a loaded component.
            Binding { target: notched_label_loader.item; property: "text"; value: section.notched_label_text }
        }

        TitleLabel {
            id: title

            objectName: "title"
            x: section.heading_layout.title.x
            y: 0
            width: section.heading_layout.title.width
            height: 36
            Layout.minimumWidth: Math.min(implicitWidth, title_ellipsis.advanceWidth)
            Layout.preferredWidth: implicitWidth
            text: section.eyebrow
            // Packed at the bottom of its 36 px slot, below the frame's top edge.
            verticalAlignment: Text.AlignBottom
            textFormat: Text.PlainText
            color: ThemeColors.text
            TextMetrics {
                id: title_ellipsis

                font: title.font
                text: "\u2026"
            }
        }

        Loader {
            id: heading_label_loader

            objectName: "heading_label_slot"
            active: section.heading_label_shown
            x: section.heading_layout.heading_label ? section.heading_layout.heading_label.x : 0
            y: 0
            width: section.heading_layout.heading_label ? section.heading_layout.heading_label.width : 0
            height: 36

            sourceComponent: HeadingLabel {
                id: heading_label

                objectName: "heading_label"
                Layout.minimumWidth: Math.min(implicitWidth, heading_ellipsis.advanceWidth)
                Layout.preferredWidth: implicitWidth
                verticalAlignment: Text.AlignBottom
                Accessible.role: Accessible.StaticText
                Accessible.name: heading_label.text

                TextMetrics {
                    id: heading_ellipsis

                    font: heading_label.font
                    text: "\u2026"
                }
            }

            Binding { target: heading_label_loader.item; property: "text"; value: section.heading_label_text }
        }
    }

    Item {
        id: table

        objectName: "table"
        x: 16
        y: 48
        width: Math.max(section.width - 32, 0)
        height: section.table_height

        Item {
            id: header

            objectName: "header_row"
            x: 0
            y: 0
            width: table.width
            height: 32

            ColumnTitle {
                id: number_title

                objectName: "number_title"
                x: section.header_columns[0].x
                width: section.header_columns[0].width
                height: 32
                text: Labels.pick("N°", "NO.")
                align_end: true
            }

            ColumnTitle {
                id: player_title

                objectName: "player_title"
                x: section.header_columns[1].x
                width: section.header_columns[1].width
                height: 32
                text: Labels.pick("JOUEUR", "PLAYER")
                align_end: false
            }

            ColumnTitle {
                id: matches_title

                objectName: "matches_title"
                x: section.header_columns[2].x
                width: section.header_columns[2].width
                height: 32
                text: Labels.pick("MATCHS", "MATCHES")
                align_end: true
            }

            ColumnTitle {
                id: wins_title

                objectName: "wins_title"
                x: section.header_columns[3].x
                width: section.header_columns[3].width
                height: 32
                text: Labels.pick("VICTOIRES", "WIN RATE")
                align_end: true
            }

            ColumnTitle {
                id: kda_title

                objectName: "kda_title"
                x: section.header_columns[4].x
                width: section.header_columns[4].width
                height: 32
                text: "KDA"
                align_end: true
            }

            Rectangle {
                objectName: "header_rule"
                x: 0
                y: 30
                width: header.width
                height: 2
                color: ThemeColors.text
            }
        }

        Repeater {
            id: row_repeater

            model: section.rows
            delegate: section.row_delegate

            // Collected once the last one is there, not once per row: each
            // collection lays the whole table out again.
            onItemAdded: (index, item) => {
                item.x = 0
                item.width = Qt.binding(() => table.width)
                item.height = 44
                if (itemAt(count - 1) !== null)
                    section.collect_rows()
            }
            onItemRemoved: section.collect_rows()
        }
    }
}

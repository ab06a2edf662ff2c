pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// One section of the build shown: a chip with its item count, its title in
// capitals and a dotted rule, over a grid of its items. Every section of a
// build takes the same column count, from the overlay's width.
Item {
    id: section_block

    // The section row (its roles: name, items), or null.
    property var section: null
    property int columns: 1

    readonly property string name: section && section.name !== undefined && section.name !== null
                                   ? String(section.name) : ""
    readonly property string title: name === "" ? Labels.pick("OBJETS", "ITEMS") : name.toUpperCase()
    readonly property int item_count: cells.count
    readonly property int grid_rows: Math.ceil(item_count / Math.max(columns, 1))

    implicitHeight: header.height + 8 + grid.height
    height: implicitHeight
    Layout.minimumHeight: implicitHeight
    Layout.preferredHeight: implicitHeight
    Layout.maximumHeight: implicitHeight

    RowLayout {
        id: header

        objectName: "header"
        x: 0
        y: 0
        width: section_block.width
        height: Math.max(28, title_label.implicitHeight)
        spacing: 8

        NotchedLabel {
            objectName: "count_chip"
            Layout.preferredHeight: 28
            text: String(section_block.item_count)
        }

        TitleLabel {
            id: title_label

            objectName: "title"
            Layout.fillHeight: true
            Layout.minimumWidth: 0
            Layout.maximumWidth: implicitWidth
            Layout.preferredWidth: implicitWidth
            text: section_block.title
        }

        Item {
            id: rule_cell

            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 0

            DottedRule {
                objectName: "rule"
                x: 0
                y: Math.max(rule_cell.height - 2, 0) / 2
                width: rule_cell.width
            }
        }
    }

    Item {
        id: grid

        objectName: "grid"
        x: 0
        y: header.height + 8
        width: section_block.width
        height: section_block.grid_rows * 48

        Repeater {
            id: cells

            model: section_block.section && section_block.section.items ? section_block.section.items : null

            BuildItemCell {
                required property int index
                required property var model

                objectName: "item_cell"
                x: (index % Math.max(section_block.columns, 1)) * 180
                y: Math.floor(index / Math.max(section_block.columns, 1)) * 48
                item: model
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// The heading line of a section: its title, then a dotted rule running to
// the right edge. The section's content is laid out by the page below it.
RowLayout {
    id: card

    property string title: ""

    spacing: 8
    Layout.fillWidth: true
    Layout.fillHeight: false

    Text {
        id: heading

        objectName: "heading"
        // Shrinks down to an ellipsis when the line is too narrow, never grows.
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.maximumWidth: implicitWidth
        Layout.minimumWidth: Math.min(implicitWidth, ellipsis.advanceWidth)
        Layout.preferredWidth: implicitWidth
        text: card.title
        textFormat: Text.PlainText
        font.family: "Jost"
        font.pixelSize: 13
        font.weight: 800
        font.letterSpacing: 1.2
        color: ThemeColors.text
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: heading.text

        TextMetrics {
            id: ellipsis

            font: heading.font
            text: "\u2026"
        }
    }

    Item {
        id: rule_cell

        objectName: "rule_cell"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumWidth: 0
        Layout.preferredWidth: 6
        implicitHeight: 2

        Item {
            id: rule

            objectName: "rule"
            x: 0
            y: Math.max(rule_cell.height - 2, 0) * 0.5
            width: rule_cell.width
            height: 2
            Accessible.role: Accessible.Graphic
            Accessible.name: ""

            // Whole 6 px tiles, stretched a little so that they fill the
            // width; each tile holds one dot in its middle third.
            readonly property int tiles: Math.round(width / 6)
            readonly property real tile: tiles > 0 ? width / tiles : 0

            Repeater {
                model: rule.tiles

                Rectangle {
                    required property int index

                    x: rule.tile * index + rule.tile / 3
                    width: rule.tile / 3
                    height: 2
                    color: ThemeColors.text_dim
                }
            }
        }
    }
}

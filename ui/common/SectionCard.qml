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
        // Whole pixels: the layout rounds widths down, and a fraction short of
        // the text's width would already elide it.
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.maximumWidth: Math.ceil(implicitWidth)
        Layout.minimumWidth: Math.min(Math.ceil(implicitWidth), ellipsis.advanceWidth)
        Layout.preferredWidth: Math.ceil(implicitWidth)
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

        DottedRule {
            id: rule

            objectName: "rule"
            x: 0
            y: Math.max(rule_cell.height - 2, 0) * 0.5
            width: rule_cell.width
        }
    }
}

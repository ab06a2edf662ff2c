import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// A caption and, 8 px to its right, its value in a framed box. Every tile
// looks alike: the host sets the two texts and the geometry, and reads the
// widths and the height the tile asks for.
Item {
    id: tile

    property string caption: ""
    property string value: ""

    readonly property real caption_minimum_width: Math.min(Math.ceil(caption_label.implicitWidth),
                                                           Math.ceil(ellipsis.advanceWidth))
    readonly property real caption_preferred_width: Math.ceil(caption_label.implicitWidth)
    readonly property real box_minimum_width: Math.ceil(value_box.Layout.minimumWidth)
    readonly property real box_preferred_width: Math.max(Math.ceil(value_box.implicitWidth), box_minimum_width)
    readonly property real minimum_width: caption_minimum_width + 8 + box_minimum_width
    readonly property real preferred_width: caption_preferred_width + 8 + box_preferred_width
    readonly property real minimum_height: Math.max(caption_label.implicitHeight, 28)

    // Short of room both cells give up the same share of what lies between
    // their preferred and minimum widths; extra width stays at the right.
    readonly property real shrink_share: {
        const wanted = preferred_width - minimum_width
        if (width >= preferred_width || wanted <= 0)
            return 1
        return Math.max(width - minimum_width, 0) / wanted
    }
    readonly property real caption_width: caption_minimum_width + (caption_preferred_width - caption_minimum_width) * shrink_share
    readonly property real box_slot_width: box_minimum_width + (box_preferred_width - box_minimum_width) * shrink_share

    implicitWidth: preferred_width
    implicitHeight: minimum_height
    Layout.minimumWidth: minimum_width
    Layout.preferredWidth: preferred_width
    Layout.maximumWidth: Infinity
    Layout.minimumHeight: minimum_height
    Layout.preferredHeight: minimum_height
    Layout.fillWidth: false
    Layout.fillHeight: false

    TextMetrics {
        id: ellipsis

        font: caption_label.font
        text: "\u2026"
    }

    HeadingLabel {
        id: caption_label

        objectName: "caption"
        x: 0
        y: 0
        width: tile.caption_width
        height: tile.height
        text: tile.caption
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Item {
        id: value_slot

        objectName: "value_slot"
        x: tile.caption_width + 8
        y: 0
        width: tile.box_slot_width
        height: tile.height

        NotchedLabel {
            id: value_box

            objectName: "value_box"
            x: 0
            y: Math.max(tile.height - 28, 0) / 2
            height: 28
            width: Math.max(value_slot.width, Layout.minimumWidth)
            text: tile.value
        }
    }
}

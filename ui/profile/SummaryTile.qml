import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// One headline figure: a caption, the figure in a framed box that hugs it
// at the left, and a detail line. Extra height stays empty below.
Item {
    id: tile

    property string caption: ""
    property string value: ""
    property string detail: ""
    property color value_colour: ThemeColors.text_bright

    readonly property real caption_minimum_width: Math.min(Math.ceil(caption_label.implicitWidth), Math.ceil(ellipsis.advanceWidth))
    readonly property real detail_minimum_width: Math.min(Math.ceil(detail_label.implicitWidth), Math.ceil(ellipsis.advanceWidth))
    readonly property real minimum_width: Math.max(caption_minimum_width, value_box.Layout.minimumWidth, detail_minimum_width)
    readonly property real preferred_width: Math.max(Math.ceil(caption_label.implicitWidth), Math.ceil(value_box.implicitWidth),
                                                     Math.ceil(detail_label.implicitWidth))
    readonly property real stacked_height: caption_label.height + 8 + 44 + 8 + detail_label.height

    implicitWidth: preferred_width
    implicitHeight: stacked_height

    TextMetrics {
        id: ellipsis

        font: caption_label.font
        text: "\u2026"
    }

    HeadingLabel {
        id: caption_label

        objectName: "caption"
        width: tile.width
        height: implicitHeight
        text: tile.caption
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Item {
        objectName: "value_row"
        y: caption_label.height + 8
        width: tile.width
        height: 44

        NotchedLabel {
            id: value_box

            objectName: "value_box"
            x: 0
            y: 0
            height: 44
            width: Math.max(Layout.minimumWidth, Math.min(implicitWidth, tile.width))
            text: tile.value
            font_size: 24
            text_colour: tile.value_colour
        }
    }

    TextLabel {
        id: detail_label

        objectName: "detail"
        y: caption_label.height + 8 + 44 + 8
        width: tile.width
        height: implicitHeight
        text: tile.detail
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}

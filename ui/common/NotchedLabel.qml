import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// A dark label plate whose outline has its four corners scooped inwards,
// holding an optional 16 px icon and one centred line of text. Its colours
// are the palette's fixed ones, so it looks the same by day and at night.
Item {
    id: plate

    property string text: ""
    property real font_size: 15
    property color text_colour: ThemeColors.text_bright
    property url icon: ""

    // An address that gives no readable drawing takes no cell.
    readonly property bool has_icon: icon_image.natural_size.width > 0
    readonly property real icon_cell_width: has_icon ? 16 + 4 : 0
    readonly property real label_minimum_width: Math.min(label.implicitWidth, Math.ceil(ellipsis.advanceWidth))

    // The row: 12 px of padding at each end, the icon cell and its 4 px gap
    // when there is an icon, then the label cell, all centred together.
    readonly property real label_width: Math.max(label_minimum_width,
                                                 Math.min(label.implicitWidth, width - 24 - icon_cell_width))
    readonly property real content_x: 12 + Math.max(0, (width - 24 - icon_cell_width - label_width) / 2)

    implicitWidth: 24 + icon_cell_width + label.implicitWidth
    implicitHeight: 28

    Layout.minimumWidth: 24 + icon_cell_width + label_minimum_width
    Layout.preferredWidth: implicitWidth
    Layout.fillWidth: false
    Layout.fillHeight: false

    TextMetrics {
        id: ellipsis

        font: label.font
        text: "\u2026"
    }

    NotchedPlate {
        id: outline

        objectName: "outline"
        anchors.fill: parent
        fill_colour: ThemeColors.base_dark
        stroke_colour: ThemeColors.text_soft
    }

    StrokeIcon {
        id: icon_image

        objectName: "icon"
        visible: plate.has_icon
        x: plate.content_x
        y: Math.max(plate.height - 16, 0) / 2
        size: 16
        source: plate.icon
        color: ThemeColors.accent
        Accessible.role: Accessible.Graphic
        Accessible.name: ""
    }

    Text {
        id: label

        objectName: "label"
        x: plate.content_x + plate.icon_cell_width
        y: 0
        width: plate.label_width
        height: plate.height
        text: plate.text
        textFormat: Text.PlainText
        font.family: "Jost"
        font.pixelSize: plate.font_size
        font.weight: 700
        font.letterSpacing: 0
        color: plate.text_colour
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: label.text
    }
}

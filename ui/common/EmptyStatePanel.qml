import QtQuick
import Zendrift.Common

// What a page shows when it has nothing to list: a title and one paragraph,
// centred over a large faint drawing of concentric circles. The host gives
// both texts, already translated.
Item {
    id: panel

    property string title: ""
    property string message: ""

    implicitWidth: Math.max(Math.ceil(heading.implicitWidth), paragraph_preferred_width)
    implicitHeight: group.height

    // A long paragraph asks for 520 px and wraps within them.
    readonly property real paragraph_preferred_width: Math.min(Math.ceil(paragraph_metrics.advanceWidth), 520)
    readonly property real paragraph_width: Math.min(paragraph_preferred_width, panel.width)

    TextMetrics {
        id: paragraph_metrics

        font: paragraph.font
        text: panel.message
    }

    // Nine circles, 460 px across, centred on the panel and free to overflow
    // it: the pages' own ring drawing, whose raster they already share.
    BackgroundOrnament {
        objectName: "ornament"
        x: (panel.width - 460) * 0.5
        y: (panel.height - 460) * 0.5
    }

    Item {
        id: group

        objectName: "group"
        width: panel.width
        height: heading.height + 12 + paragraph.height
        y: (panel.height - height) * 0.5

        Text {
            id: heading

            objectName: "heading"
            width: group.width
            text: panel.title
            textFormat: Text.PlainText
            font.family: "Jost"
            font.pixelSize: 18
            font.weight: 800
            font.letterSpacing: 1.2
            color: ThemeColors.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: heading.text
        }

        Text {
            id: paragraph

            objectName: "paragraph"
            x: (group.width - width) / 2
            y: heading.height + 12
            width: panel.paragraph_width
            text: panel.message
            textFormat: Text.PlainText
            font.family: "Hanken Grotesk"
            font.pixelSize: 13
            font.weight: 400
            color: ThemeColors.text_muted
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
            clip: true
            Accessible.role: Accessible.StaticText
            Accessible.name: paragraph.text
        }
    }
}

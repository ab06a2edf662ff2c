import QtQuick
import Zendrift.Common

// The dark header card of a page: its title and, while there is one, a
// subtitle in the open page's accent, between two bar marks. The card keeps
// its dark look by day. Its host chooses the width from the constraints
// below; the marks and paddings take a fixed 144 px of it.
Item {
    id: frame

    property string title: ""
    property string subtitle: ""

    readonly property bool has_subtitle: frame.subtitle !== ""

    // A title that does not fit is elided, so it can shrink to an ellipsis;
    // the subtitle is only ever clipped, so it keeps its whole width.
    readonly property real title_block_minimum_width: Math.max(
        Math.min(Math.ceil(title_text.implicitWidth), Math.ceil(ellipsis.advanceWidth)),
        frame.has_subtitle ? Math.ceil(subtitle_metrics.advanceWidth) : 0)
    readonly property real title_block_preferred_width: Math.max(
        Math.ceil(title_text.implicitWidth),
        frame.has_subtitle ? Math.ceil(subtitle_metrics.advanceWidth) : 0)

    readonly property real minimum_width: title_block_minimum_width + 144
    readonly property real preferred_width: title_block_preferred_width + 144
    readonly property real maximum_width: Infinity

    implicitWidth: preferred_width
    implicitHeight: 66
    height: 66

    TextMetrics {
        id: ellipsis

        font: title_text.font
        text: "\u2026"
    }

    TextMetrics {
        id: subtitle_metrics

        font.family: "Hanken Grotesk"
        font.pixelSize: 13
        text: frame.subtitle
    }

    Rectangle {
        objectName: "background"
        width: frame.width
        height: frame.height
        radius: 3
        border.width: 0
        color: ThemeColors.base_dark
    }

    Rectangle {
        objectName: "inner_line"
        x: 3
        y: 3
        width: Math.max(frame.width - 6, 0)
        height: 60
        radius: 3
        color: "transparent"
        border.width: 1
        border.color: ThemeColors.border_bright
    }

    HeaderBars {
        objectName: "left_bars"
        x: 12
        y: 23
        mirrored: false
    }

    Item {
        id: title_block

        objectName: "title_block"
        x: 12 + 44 + 16
        width: Math.max(frame.width - 144, 0)
        height: 66

        readonly property real stack_height: title_text.height
            + (subtitle_line.item ? 2 + (subtitle_line.item as Text).height : 0)

        Text {
            id: title_text

            objectName: "title"
            y: (title_block.height - title_block.stack_height) / 2
            width: title_block.width
            text: frame.title
            textFormat: Text.PlainText
            font.family: "Jost"
            font.pixelSize: 24
            font.weight: 800
            font.letterSpacing: 2.4
            color: ThemeColors.text_bright
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: title_text.text
        }

        Loader {
            id: subtitle_line

            objectName: "subtitle_line"
            y: title_text.y + title_text.height + 2
            width: title_block.width
            active: frame.has_subtitle
            sourceComponent: Text {
                id: subtitle_text

                objectName: "subtitle"
                textFormat: Text.PlainText
                font.family: "Hanken Grotesk"
                font.pixelSize: 13
                color: PageAccent.accent
                // Centred while it fits; past that its end is cut off
                // rather than both of its ends.
                horizontalAlignment: implicitWidth > width ? Text.AlignLeft : Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.NoWrap
                elide: Text.ElideNone
                clip: true
                Accessible.role: Accessible.StaticText
                Accessible.name: subtitle_text.text
            }

            // Set from here: the QML tools type no id of this file inside a
            // loaded component. The slot gives the text its width.
            Binding { target: subtitle_line.item; property: "text"; value: frame.subtitle }
        }
    }

    HeaderBars {
        objectName: "right_bars"
        x: frame.width - 12 - 44
        y: 23
        mirrored: true
    }
}

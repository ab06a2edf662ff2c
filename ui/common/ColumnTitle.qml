import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// The caption of one column in a table's header row. The row gives it its
// column's width; the caption keeps its natural width against the start or
// the end edge and ends with an ellipsis when the column is narrower.
Item {
    id: title

    property string text: ""
    property bool align_end: false

    // A text that is cut can shrink down to its ellipsis, not below.
    readonly property real caption_minimum_width: Math.min(caption.implicitWidth, Math.ceil(ellipsis.advanceWidth))

    implicitWidth: caption.implicitWidth
    implicitHeight: caption.implicitHeight

    Layout.minimumWidth: caption_minimum_width
    Layout.preferredWidth: caption.implicitWidth
    Layout.fillWidth: false
    Layout.fillHeight: false

    Accessible.role: Accessible.StaticText
    Accessible.name: title.text

    TextMetrics {
        id: ellipsis

        font: caption.font
        text: "\u2026"
    }

    HeadingLabel {
        id: caption

        objectName: "caption"
        width: Math.max(title.caption_minimum_width, Math.min(implicitWidth, title.width))
        // A caption wider than even a narrow column stays against its start.
        x: title.align_end ? Math.max(title.width - width, 0) : 0
        height: title.height
        text: title.text
        color: ThemeColors.text_muted
        // The title itself reports the caption.
        Accessible.ignored: true
    }
}

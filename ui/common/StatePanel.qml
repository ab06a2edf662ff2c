import QtQuick
import Zendrift.Common
import Zendrift.Globals

// A failed load that left nothing to show: a warning, the failure's title
// and explanation, and a button to try again. The host decides when it shows.
Item {
    id: panel

    property int error_code: UiErrorCode.None

    signal retry()

    readonly property real message_preferred_width: Math.min(Math.ceil(message_metrics.advanceWidth), 520)

    implicitWidth: Math.max(28, Math.ceil(title.implicitWidth), message_preferred_width, retry_button.implicitWidth)
    implicitHeight: column.height

    TextMetrics {
        id: message_metrics

        font: message.font
        text: message.text
    }

    Item {
        id: column

        objectName: "column"
        width: panel.width
        height: 28 + 12 + title.height + 12 + message.height + 12 + 44
        y: (panel.height - height) * 0.5

        StrokeIcon {
            id: warning

            objectName: "warning"
            x: Math.max(panel.width - 28, 0) / 2
            y: 0
            size: 28
            source: Qt.resolvedUrl("icons/icon_warning.svg")
            color: ThemeColors.loss
            Accessible.role: Accessible.Graphic
            Accessible.name: ""
        }

        Text {
            id: title

            objectName: "title"
            y: 28 + 12
            width: column.width
            text: Labels.error_title_capitals(panel.error_code)
            textFormat: Text.PlainText
            font.family: "Jost"
            font.pixelSize: 18
            font.weight: 800
            font.letterSpacing: 1.2
            color: ThemeColors.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: title.text
        }

        Text {
            id: message

            objectName: "message"
            width: Math.min(panel.message_preferred_width, column.width)
            x: (column.width - width) / 2
            y: title.y + title.height + 12
            text: Labels.error_message(panel.error_code)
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
            Accessible.name: message.text
        }

        ActionButton {
            id: retry_button

            objectName: "retry_button"
            // The button's minimum is its preferred width: it never shrinks.
            width: implicitWidth
            x: Math.max(column.width - width, 0) / 2
            y: message.y + message.height + 12 + 8
            label: Labels.pick("Réessayer", "Try again")
            icon.source: Qt.resolvedUrl("icons/icon_retry.svg")
            onClicked: panel.retry()
        }
    }
}

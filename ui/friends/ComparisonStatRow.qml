import QtQuick
import Zendrift.Common

// One statistic of a compared player: its caption, the value in a 36 px
// line (in the accent chip when the player alone holds the best value) and,
// when there is one, a detail line under it.
Item {
    id: stat

    property string label: ""
    property string value: ""
    property string detail: ""
    property bool best: false

    readonly property real value_preferred_width: value_slot.item ? (value_slot.item as Item).implicitWidth : 0

    implicitWidth: Math.max(caption.implicitWidth, value_preferred_width,
                            detail_slot.item ? (detail_slot.item as TextLabel).implicitWidth : 0)
    implicitHeight: caption.height + 4 + 36 + (detail_slot.item ? 4 + (detail_slot.item as TextLabel).height : 0)

    HeadingLabel {
        id: caption

        objectName: "caption"
        width: stat.width
        height: implicitHeight
        text: stat.label
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Loader {
        id: value_slot

        objectName: "value_slot"
        y: caption.height + 4
        width: stat.width
        height: 36
        sourceComponent: stat.best ? chip_view : plain_view

        // Set from here: the QML tools type no id of this file inside a loaded
        // component. The slot gives each view its width.
        Binding { target: value_slot.item; property: "text"; value: stat.value }
    }

    Component {
        id: chip_view

        Item {
            property alias text: chip.text

            implicitWidth: chip.implicitWidth

            NotchedLabel {
                id: chip

                objectName: "chip"
                width: Math.min(implicitWidth, parent ? parent.width : 0)
                height: 36
                font_size: 18
                text_colour: ThemeColors.accent
            }
        }
    }

    Component {
        id: plain_view

        Text {
            objectName: "plain_value"
            width: Math.min(implicitWidth, parent ? parent.width : 0)
            height: 36
            textFormat: Text.PlainText
            font.family: "Jost"
            font.pixelSize: 18
            font.weight: 700
            color: ThemeColors.text
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Loader {
        id: detail_slot

        objectName: "detail_slot"
        y: caption.height + 4 + 36 + 4
        width: stat.width
        active: stat.detail !== ""
        sourceComponent: TextLabel {
            objectName: "detail"
            height: implicitHeight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Binding { target: detail_slot.item; property: "text"; value: stat.detail }
    }
}

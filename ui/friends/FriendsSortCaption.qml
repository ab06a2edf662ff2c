import QtQuick
import Zendrift.Common

// The order the ladder is in, muted, at the bottom of its 36 px band.
Item {
    id: caption

    property string text: ""

    implicitWidth: Math.ceil(label.implicitWidth)
    height: 36

    HeadingLabel {
        id: label

        objectName: "caption"
        x: 0
        y: Math.max(36 - height, 0)
        width: caption.width
        height: implicitHeight
        text: caption.text
        color: ThemeColors.text_muted
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}

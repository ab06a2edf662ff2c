import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// A short word in a thin rounded outline, 8 px of room on either side.
Item {
    id: tag

    property string text: ""

    readonly property real natural_width: Math.ceil(word.implicitWidth) + 16

    width: natural_width
    height: 20
    implicitWidth: natural_width
    implicitHeight: 20
    Layout.minimumWidth: natural_width
    Layout.preferredWidth: natural_width
    Layout.maximumWidth: natural_width
    Layout.minimumHeight: 20
    Layout.preferredHeight: 20

    Rectangle {
        objectName: "border"
        anchors.fill: parent
        radius: 3
        color: "transparent"
        border.width: 1
        border.color: ThemeColors.text_dim
    }

    Text {
        id: word

        objectName: "word"
        x: Math.round((tag.width - width) / 2)
        y: Math.round((20 - height) / 2)
        text: tag.text
        textFormat: Text.PlainText
        font.family: "Hanken Grotesk"
        font.pixelSize: 11
        font.weight: 600
        color: ThemeColors.text_muted
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.NoWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: word.text
    }
}

import QtQuick
import Zendrift.Common

// One item's square icon on a faint ground under a thin outline. An item
// without a picture keeps its square, empty. It takes no pointer input, so
// a click reaches what lies beneath. Three items and no layout properties:
// pages show hundreds of tiles, always placed by a Row or by hand.
Rectangle {
    id: tile

    property url icon: ""
    property real size: 30

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    radius: 3
    color: ThemeColors.text_tint
    clip: true

    Image {
        objectName: "picture"
        x: 0
        y: 0
        width: tile.size
        height: tile.size
        source: tile.icon
        fillMode: Image.PreserveAspectCrop
        smooth: true
        Accessible.role: Accessible.Graphic
        Accessible.name: ""
    }

    Rectangle {
        objectName: "outline"
        anchors.fill: parent
        radius: 3
        color: "transparent"
        border.width: 1
        border.color: ThemeColors.text_dim
    }
}

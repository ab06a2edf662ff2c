import QtQuick
import Zendrift.Common

// One item's square icon on a faint ground inside a thin outline. An item
// without a picture keeps its square, empty. It takes no pointer input, so
// a click reaches what lies beneath. Two items and no layout properties:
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
    border.width: 1
    border.color: ThemeColors.text_dim

    // Inside the outline, so that the outline needs no item of its own;
    // the crop keeps the picture within its square, with no clip.
    Image {
        objectName: "picture"
        x: 1
        y: 1
        width: tile.size - 2
        height: tile.size - 2
        source: tile.icon
        fillMode: Image.PreserveAspectCrop
        smooth: true
        Accessible.role: Accessible.Graphic
        Accessible.name: ""
    }
}

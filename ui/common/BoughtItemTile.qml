import QtQuick
import Zendrift.Common

// A bought item's tall tile: its icon over its name, on the tint of its shop
// slot (0 weapon, 1 vitality, any other spirit), inside a thin outline.
// Three items: a tier list shows dozens of tiles at once.
Rectangle {
    id: tile

    property int slot: 0
    property string name: ""
    property url icon: ""

    width: 88
    height: 120
    implicitWidth: 88
    implicitHeight: 120
    radius: 3
    clip: true
    color: tile.slot === 0 ? ThemeColors.item_tint_0 : tile.slot === 1 ? ThemeColors.item_tint_1
                                                                        : ThemeColors.item_tint_other
    border.width: 1
    border.color: ThemeColors.text

    Accessible.role: Accessible.StaticText
    Accessible.name: tile.name

    // Inside the outline, so that the outline needs no item of its own.
    Image {
        objectName: "icon"
        x: 1
        y: 1
        width: 86
        height: 87
        source: tile.icon
        fillMode: Image.PreserveAspectCrop
        Accessible.role: Accessible.Graphic
        Accessible.name: ""
    }

    Text {
        objectName: "name"
        x: 4
        y: 88
        width: 80
        height: 32
        text: tile.name
        textFormat: Text.PlainText
        font.family: "Hanken Grotesk"
        font.pixelSize: 11
        font.weight: 700
        color: ThemeColors.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}

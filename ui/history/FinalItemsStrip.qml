import QtQuick
import Zendrift.Common

// A player's final items, packed from the left, 4 px apart; an item whose
// picture is missing keeps its place.
Item {
    id: strip

    property var items: null

    implicitWidth: 404
    implicitHeight: 44

    ItemStrip {
        objectName: "tiles"
        y: Math.max((strip.height - tile_size) / 2, 0)
        width: implicitWidth
        height: implicitHeight
        items: strip.items
        ground_colour: ThemeColors.text_tint
        outline_colour: ThemeColors.text_dim
    }
}

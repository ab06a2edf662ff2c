pragma ComponentBehavior: Bound
import QtQuick
import Zendrift.Common

// A player's final items, packed from the left, 4 px apart; an item whose
// picture is missing keeps its place.
Item {
    id: strip

    property var items: null

    implicitWidth: 404
    implicitHeight: 44

    Row {
        objectName: "tiles"
        spacing: 4

        Repeater {
            model: strip.items

            ItemTile {
                required property var model

                y: Math.max((strip.height - size) / 2, 0)
                icon: model.icon !== undefined ? model.icon : ""
            }
        }
    }
}

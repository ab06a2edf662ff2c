import QtQuick
import Zendrift.Common

// One item of a build section in the overlay: its icon and, beside it, its
// name on up to two lines.
Item {
    id: cell

    // The section's item row (its roles: icon, name), or null.
    property var item: null

    width: 168
    height: 40
    implicitWidth: 168
    implicitHeight: 40

    ItemTile {
        objectName: "tile"
        x: 0
        y: 0
        size: 40
        icon: cell.item && cell.item.icon ? cell.item.icon : ""
    }

    StrongLabel {
        objectName: "name"
        x: 48
        y: 0
        width: 120
        height: 40
        wrapMode: Text.WordWrap
        text: cell.item && cell.item.name !== undefined && cell.item.name !== null ? String(cell.item.name) : ""
    }
}

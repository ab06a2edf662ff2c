import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The items the player buys on the hero, or a line saying none is known.
// The child is packed at the top at its height for the block's width.
Item {
    id: block

    // The items section for a model with rows.
    property Component section: Component {
        PlayerHeroItemsBlock {}
    }

    readonly property int row_count: item_rows.count
    readonly property real preferred_width: child.item ? Math.ceil((child.item as Item).implicitWidth) : 0

    implicitWidth: preferred_width
    implicitHeight: child.item ? (child.item as Item).implicitHeight : 0

    ModelRowCount {
        id: item_rows

        model: PlayerState.player_hero_items
    }

    Loader {
        id: child

        objectName: "items_child"
        x: 0
        y: 0
        width: block.width
        sourceComponent: block.row_count > 0 ? block.section : empty_state
    }

    Component {
        id: empty_state

        BodyText {
            objectName: "items_empty"
            height: implicitHeight
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
            text: Labels.pick("Aucun achat d'objet n'est connu pour ce héros.", "No item purchase is known for this hero.")
        }
    }
}

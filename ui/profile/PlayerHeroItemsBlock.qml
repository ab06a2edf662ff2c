import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// The items block of the player-hero page: the items the player buys on the
// hero by tier, or a sentence when none is known.
ColumnLayout {
    id: block

    readonly property var tiers: PlayerState.player_hero_items
    readonly property bool has_tiers: !!tiers && tiers.rowCount() > 0

    spacing: 0

    Loader {
        objectName: "bought_items_slot"
        active: block.has_tiers
        visible: active
        Layout.fillWidth: true
        Layout.preferredHeight: item ? (item as ItemTierList).implicitHeight : 0
        sourceComponent: ItemTierList {
            objectName: "bought_items_section"
            explanation: Labels.pick("Les objets que ce joueur achète le plus sur ce héros, avec son taux de victoire quand il les achète.",
                                     "The items this player buys most on this hero, with their win rate when they buy them.")
            tiers: PlayerState.player_hero_items
            show_matches: true
            // The first two tiers are in view when the page opens.
            made_at_once: 2
        }
    }

    Loader {
        objectName: "items_empty_slot"
        active: !block.has_tiers
        visible: active
        Layout.fillWidth: true
        Layout.preferredHeight: item ? (item as ItemsEmptyState).implicitHeight : 0
        sourceComponent: ItemsEmptyState {}
    }
}

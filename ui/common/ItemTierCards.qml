pragma ComponentBehavior: Bound
import QtQuick
import Zendrift.Common
import "tier_layout.js" as TierLayout

// The items of one tier group side by side, packed at the start of the row.
Row {
    id: cards

    // The tier's items (rows of BoughtItemRow), or null.
    property var items: null
    property bool expert: false
    property bool show_matches: false

    spacing: TierLayout.card_spacing

    Repeater {
        model: cards.items

        BoughtItemCard {
            required property var model

            objectName: "bought_item"
            width: TierLayout.card_width
            height: implicitHeight
            item: model
            expert: cards.expert
            show_matches: cards.show_matches
        }
    }
}

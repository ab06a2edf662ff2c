pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// The items of one tier group side by side, packed at the start of the row.
RowLayout {
    id: cards

    // The tier's items (rows of BoughtItemRow), or null.
    property var items: null
    property bool expert: false
    property bool show_matches: false

    spacing: 8

    Repeater {
        model: cards.items

        BoughtItemCard {
            required property var model

            objectName: "bought_item"
            Layout.fillHeight: true
            Layout.alignment: Qt.AlignTop
            item: model
            expert: cards.expert
            show_matches: cards.show_matches
        }
    }

    Item {
        Layout.fillWidth: true
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The players a name search found, as a card under the search input: one
// 44 px row each, in the answer's order, growing with the rows (at most 8).
// The page creates it only while there are rows and places it.
Item {
    id: results

    property real page_width: 640

    readonly property int row_count: PlayerState.search_results ? PlayerState.search_results.rowCount() : 0

    width: Math.min(page_width, 640)
    height: 44 * row_count + 2

    // Blur 14 and 4 down, drawn as rings that fade outwards.
    Repeater {
        objectName: "shadow"
        model: 7

        Rectangle {
            required property int index

            readonly property real spread: 7 - index

            x: -spread
            y: 4 - spread
            width: results.width + 2 * spread
            height: results.height + 2 * spread
            radius: 3 + spread
            color: ThemeColors.shadow_layer
        }
    }

    Rectangle {
        objectName: "card"
        anchors.fill: parent
        radius: 3
        color: PageAccent.tint

        Rectangle {
            objectName: "overlay"
            anchors.fill: parent
            radius: 3
            color: ThemeColors.fill_soft
            border.width: 1
            border.color: ThemeColors.text
        }
    }

    Column {
        objectName: "result_rows"
        x: 1
        y: 1
        width: results.width - 2
        spacing: 0

        Repeater {
            model: PlayerState.search_results

            PlayerSearchResultRowView {
                required property var model

                width: results.width - 2
                name: model.name ?? ""
                account_text: model.account_text ?? ""
                initial: model.initial ?? ""
                avatar: model.has_avatar ? (model.avatar ?? "") : ""
                onClicked: PlayerState.open_player(account_text)
            }
        }
    }
}

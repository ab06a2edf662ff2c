import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The comparison in the page's content column: the back button and the
// title, then the loading bars, the failure panel or the columns, by the
// comparison's load state.
Item {
    id: comparison

    readonly property real header_height: Math.max(36, Math.ceil(title.implicitHeight))

    Item {
        id: header

        objectName: "header_row"
        width: comparison.width
        height: comparison.header_height

        IconButton {
            objectName: "back_button"
            x: 0
            y: Math.max(header.height - 36, 0) / 2
            label: Labels.pick("Retour à la liste des amis", "Back to the list of friends")
            icon.source: "qrc:/qt/qml/Zendrift/Common/icons/icon_chevron_left.svg"
            onClicked: FriendsState.back_to_ladder()
        }

        DetailTitle {
            id: title

            objectName: "title"
            x: 48
            width: Math.max(header.width - 48, 0)
            height: header.height
            text: Labels.pick("Comparaison", "Comparison")
        }
    }

    Item {
        id: body

        objectName: "body"
        y: header.height + 16
        width: comparison.width
        height: Math.max(comparison.height - y, 0)

        // The bars span the region, so the wait looks like the columns to come.
        Loader {
            objectName: "loading_slot"
            width: body.width
            height: item ? (item as LoadingSkeleton).column_height : 0
            y: (body.height - height) / 2
            active: FriendsState.comparison_state === LoadState.Loading
            // The slot gives the bars its width.
            sourceComponent: LoadingSkeleton {
                objectName: "bars"
                rows: 8
            }
        }

        Loader {
            objectName: "state_panel_slot"
            width: item ? (item as StatePanel).implicitWidth : 0
            height: item ? (item as StatePanel).implicitHeight : 0
            x: (body.width - width) / 2
            y: (body.height - height) / 2
            active: FriendsState.comparison_state === LoadState.Failed
            sourceComponent: StatePanel {
                objectName: "error_panel"
                error_code: FriendsState.comparison_error
                onRetry: FriendsState.compare_ticked()
            }
        }

        Loader {
            objectName: "columns_slot"
            anchors.fill: parent
            active: FriendsState.comparison_state === LoadState.Loaded
            sourceComponent: ComparisonColumns {}
        }
    }
}

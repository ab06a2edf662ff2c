import QtQuick
import QtQuick.Layouts
import Zendrift.Globals

// One view per load state of the player: none opened yet, loading, failed,
// loaded. A value that is no load state shows nothing.
ColumnLayout {
    id: states

    spacing: 12

    Loader {
        objectName: "no_player_slot"
        Layout.fillWidth: true
        Layout.fillHeight: true
        active: PlayerState.view_state === LoadState.NothingRequested
        visible: active
        sourceComponent: Component { HistoryNoPlayerState {} }
    }

    Loader {
        objectName: "loading_slot"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        active: PlayerState.view_state === LoadState.Loading
        visible: active
        sourceComponent: Component { HistoryLoadingState {} }
    }

    Loader {
        objectName: "error_slot"
        Layout.fillWidth: true
        Layout.fillHeight: true
        active: PlayerState.view_state === LoadState.Failed
        visible: active
        sourceComponent: Component { HistoryErrorState {} }
    }

    Loader {
        objectName: "list_slot"
        Layout.fillWidth: true
        Layout.fillHeight: true
        active: PlayerState.view_state === LoadState.Loaded
        visible: active
        sourceComponent: Component { HistoryListArea {} }
    }

    // Keeps the loading bars at the top when no view stretches.
    Item {
        Layout.fillHeight: true
        visible: PlayerState.view_state === LoadState.Loading
    }
}

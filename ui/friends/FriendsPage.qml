import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The Friends page: one view at a time in the content column. Comparing
// wins over any state of the ladder; otherwise the ladder's load state and
// its row count choose the view.
PageLayout {
    id: page

    anchors.fill: parent
    title: Labels.pick("AMIS", "FRIENDS")
    subtitle: Labels.pick("CLASSEMENT ENTRE POTES · COMPARAISON CÔTE À CÔTE", "FRIENDS LADDER · SIDE-BY-SIDE COMPARISON")
    content_maximum_width: 1180

    readonly property int ladder_row_count: FriendsState.ladder_rows ? FriendsState.ladder_rows.rowCount() : 0
    readonly property bool ladder_loaded: !FriendsState.comparing && FriendsState.ladder_state === LoadState.Loaded

    Loader {
        objectName: "comparison_slot"
        anchors.fill: parent
        active: FriendsState.comparing
        sourceComponent: FriendsComparison {}
    }

    Loader {
        objectName: "state_panel_slot"
        anchors.fill: parent
        active: !FriendsState.comparing && FriendsState.ladder_state === LoadState.Failed
        sourceComponent: FriendsErrorState {}
    }

    // Nothing requested yet looks the same as loading.
    Loader {
        objectName: "loading_slot"
        anchors.fill: parent
        active: !FriendsState.comparing && (FriendsState.ladder_state === LoadState.NothingRequested
                                            || FriendsState.ladder_state === LoadState.Loading)
        sourceComponent: FriendsLoadingState {}
    }

    Loader {
        objectName: "empty_slot"
        anchors.fill: parent
        active: page.ladder_loaded && page.ladder_row_count === 0
        sourceComponent: FriendsEmptyState {}
    }

    Loader {
        objectName: "ladder_slot"
        anchors.fill: parent
        active: page.ladder_loaded && page.ladder_row_count > 0
        sourceComponent: FriendsLadder {}
    }
}

import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// The list side of the Heroes page: the six views of the heroes list, each
// present only while its condition on the load state, the stale code, the
// loaded total and the shown rows holds, stacked 12 px apart.
ColumnLayout {
    id: area

    readonly property int state_code: HeroesState.hero_list_state
    readonly property bool loaded: state_code === LoadState.Loaded
    readonly property int shown_rows: row_count.count

    spacing: 12

    ModelRowCount {
        id: row_count

        model: HeroesState.hero_list_rows
    }

    Loader {
        objectName: "loading_slot"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        Layout.preferredHeight: item ? (item as HeroesLoadingState).implicitHeight : 0
        active: area.state_code < LoadState.Loaded
        visible: active
        sourceComponent: HeroesLoadingState {}
    }

    Loader {
        objectName: "error_slot"
        Layout.fillWidth: true
        Layout.fillHeight: true
        active: area.state_code === LoadState.Failed
        visible: active
        sourceComponent: HeroesErrorState {}
    }

    Loader {
        objectName: "stale_slot"
        Layout.fillWidth: true
        Layout.minimumHeight: 32
        Layout.maximumHeight: 32
        active: area.loaded && HeroesState.hero_list_stale_error !== UiErrorCode.None
        visible: active
        sourceComponent: HeroesStaleBanner {}
    }

    Loader {
        objectName: "no_data_slot"
        Layout.fillWidth: true
        Layout.fillHeight: true
        active: area.loaded && HeroesState.hero_count === 0
        visible: active
        sourceComponent: HeroesNoDataState {}
    }

    Loader {
        objectName: "no_match_slot"
        Layout.fillWidth: true
        Layout.fillHeight: true
        active: area.loaded && HeroesState.hero_count >= 1 && area.shown_rows === 0
        visible: active
        sourceComponent: HeroesNoMatchState {}
    }

    Loader {
        objectName: "list_slot"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: item ? (item as HeroesList).minimum_height : 0
        active: area.loaded && area.shown_rows > 0
        visible: active
        sourceComponent: HeroesList {}
    }

    // Keeps the views at the top when none of them stretches.
    Item {
        Layout.fillHeight: area.state_code < LoadState.Loaded
        Layout.preferredHeight: 0
        visible: Layout.fillHeight
    }
}

import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// The Profile page: the player search above a view area that holds exactly
// one view for each load state, with the name-search results drawn over
// both. Every view is created when its state comes and destroyed when it
// goes.
PageLayout {
    id: page

    anchors.fill: parent
    title: Labels.pick("PROFIL", "PROFILE")
    subtitle: Labels.pick("FICHES DE JOUEURS · RANG · HÉROS JOUÉS", "PLAYER PROFILES · RANK · HEROES PLAYED")
    content_maximum_width: 1180
    content_minimum_height: search.implicitHeight + 16 + view_area.Layout.minimumHeight

    readonly property int search_result_count: PlayerState.search_results ? PlayerState.search_results.rowCount() : 0

    ColumnLayout {
        id: column

        objectName: "profile_column"
        anchors.fill: parent
        spacing: 16

        SearchField {
            id: search

            objectName: "search_field"
            Layout.fillWidth: true
            Layout.fillHeight: false
            Layout.preferredHeight: implicitHeight
        }

        Item {
            id: view_area

            objectName: "view_area"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // The present view's own minimum; the welcome and error panels
            // have none, they overflow the area evenly instead.
            Layout.minimumHeight: loading_slot.item ? (loading_slot.item as ProfileLoadingState).minimum_height
                                : body_slot.item ? body_slot.item.Layout.minimumHeight : 0

            // Equality tests: a value that is no LoadState shows no view at all.
            Loader {
                objectName: "welcome_slot"
                anchors.fill: parent
                active: PlayerState.view_state === LoadState.NothingRequested
                sourceComponent: ProfileWelcomeState {}
            }

            Loader {
                id: loading_slot

                objectName: "loading_slot"
                anchors.fill: parent
                active: PlayerState.view_state === LoadState.Loading
                sourceComponent: ProfileLoadingState {}
            }

            Loader {
                objectName: "error_slot"
                anchors.fill: parent
                active: PlayerState.view_state === LoadState.Failed
                sourceComponent: ProfileErrorState {}
            }

            Loader {
                id: body_slot

                objectName: "body_slot"
                anchors.fill: parent
                active: PlayerState.view_state === LoadState.Loaded
                // By file: its types are compiled when a player first loads,
                // not before the first frame.
                source: "qrc:/qt/qml/Zendrift/Profile/ProfileBody.qml"
            }
        }
    }

    // Just under the 36 px input, over whatever view is shown.
    Loader {
        id: search_results_slot

        objectName: "search_results_slot"
        x: 0
        y: 40
        active: page.search_result_count > 0
        source: "qrc:/qt/qml/Zendrift/Profile/PlayerSearchResults.qml"
        // Set from here: the QML tools type no id of this file inside a loaded component.
        Binding { target: search_results_slot.item; property: "page_width"; value: page.width }
    }
}

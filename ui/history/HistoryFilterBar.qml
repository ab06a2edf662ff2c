import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// Result, queue and hero filters of the history. Each control holds its
// value in PlayerState; a change by the user is written there first and
// then announced with history_filters_changed, which rebuilds the rows.
// Values the application writes (its resets) announce nothing.
RowLayout {
    id: bar

    spacing: 16

    ChoiceSelector {
        objectName: "result_selector"
        Layout.preferredWidth: implicitWidth
        Layout.minimumWidth: implicitWidth
        Layout.maximumWidth: implicitWidth
        Layout.preferredHeight: 36
        options: [Labels.pick("Tous", "All"), Labels.pick("Victoires", "Wins"), Labels.pick("Défaites", "Defeats")]
        target: PlayerState
        target_property: "history_result_filter"
        onChosen: PlayerState.history_filters_changed()
    }

    ChoiceSelector {
        objectName: "queue_selector"
        Layout.preferredWidth: implicitWidth
        Layout.minimumWidth: implicitWidth
        Layout.maximumWidth: implicitWidth
        Layout.preferredHeight: 36
        options: [Labels.pick("Toutes les files", "All queues"), Labels.pick("Classé", "Ranked"), "Standard", "Street Brawl"]
        target: PlayerState
        target_property: "history_queue_filter"
        onChosen: PlayerState.history_filters_changed()
    }

    InputField {
        objectName: "hero_field"
        Layout.fillWidth: true
        Layout.preferredHeight: 36
        placeholder: Labels.pick("Filtrer par héros", "Filter by hero")
        icon: "qrc:/qt/qml/Zendrift/Common/icons/icon_search.svg"
        // Typing leaves this binding in place, so a reset empties the field.
        text: PlayerState.history_hero_filter
        onEdited: (text) => {
            PlayerState.history_hero_filter = text
            PlayerState.history_filters_changed()
        }
    }
}

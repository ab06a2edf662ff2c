import QtQuick
import QtQuick.Layouts
import Zendrift.Globals

// A loaded player's history, top to bottom: the stale notice, then either
// the no-match panel or the chart and the filter bar, then the list or the
// panel for filters that keep nothing. The counts are compared as the
// application wrote them: the total as text, only "0" meaning none.
ColumnLayout {
    id: area

    readonly property bool has_matches: PlayerState.history_total_count_text !== "0"

    spacing: 12

    Loader {
        objectName: "stale_slot"
        Layout.fillWidth: true
        Layout.minimumHeight: 32
        Layout.maximumHeight: 32
        active: PlayerState.stale_error !== UiErrorCode.None
        visible: active
        sourceComponent: Component { HistoryStaleNotice {} }
    }

    Loader {
        objectName: "no_match_slot"
        Layout.fillWidth: true
        Layout.fillHeight: true
        active: !area.has_matches
        visible: active
        sourceComponent: Component { HistoryNoMatchState {} }
    }

    Loader {
        objectName: "chart_slot"
        Layout.fillWidth: true
        Layout.fillHeight: false
        active: area.has_matches
        visible: active
        sourceComponent: Component { ActivityChart {} }
    }

    Loader {
        objectName: "filter_slot"
        Layout.fillWidth: true
        Layout.fillHeight: false
        Layout.minimumHeight: 36
        Layout.maximumHeight: 36
        active: area.has_matches
        visible: active
        sourceComponent: Component { HistoryFilterBar {} }
    }

    Loader {
        objectName: "filtered_out_slot"
        Layout.fillWidth: true
        Layout.fillHeight: true
        active: area.has_matches && PlayerState.history_shown_count === 0
        visible: active
        sourceComponent: Component { MatchListNoMatchState {} }
    }

    Loader {
        objectName: "match_list_slot"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 146
        active: PlayerState.history_shown_count > 0
        visible: active
        sourceComponent: Component { MatchList {} }
    }
}

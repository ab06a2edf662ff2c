import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The History page: its header above a content column of at most 1180 px
// that holds either the open match's detail or the history, never both.
// Each is built anew when it comes and destroyed when it goes, once the
// other has been drawn.
PageLayout {
    id: page

    anchors.fill: parent
    title: Labels.pick("HISTORIQUE", "HISTORY")
    subtitle: Labels.pick("TOUS LES MATCHS · DU PLUS RÉCENT AU PLUS ANCIEN", "EVERY MATCH · MOST RECENT FIRST")
    content_maximum_width: 1180

    LingeringLoader {
        objectName: "detail_slot"
        anchors.fill: parent
        wanted: MatchDetailState.detail_open
        sourceComponent: Component { MatchDetailPage {} }
    }

    LingeringLoader {
        objectName: "history_slot"
        anchors.fill: parent
        wanted: !MatchDetailState.detail_open
        sourceComponent: Component { HistoryStateSwitch {} }
    }
}

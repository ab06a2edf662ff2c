import QtQuick
import Zendrift.Common

// The History page's frame: its header above a content column of at most
// 1180 px.
PageLayout {
    anchors.fill: parent
    title: Labels.pick("HISTORIQUE", "HISTORY")
    subtitle: Labels.pick("TOUS LES MATCHS · DU PLUS RÉCENT AU PLUS ANCIEN", "EVERY MATCH · MOST RECENT FIRST")
    content_maximum_width: 1180
}

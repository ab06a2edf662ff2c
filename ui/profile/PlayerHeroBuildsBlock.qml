import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// The builds place of the player-hero page: the community builds the player
// started matches with on the hero, or a sentence when there is none.
ColumnLayout {
    id: block

    readonly property var builds: PlayerState.player_hero_builds
    readonly property bool has_builds: !!builds && builds.rowCount() > 0
    // The builds block's own minimum; the sentence's is 0.
    readonly property real minimum_width: played_builds_slot.item ? (played_builds_slot.item as BuildsBlock).Layout.minimumWidth : 0

    spacing: 0

    Loader {
        id: played_builds_slot

        objectName: "played_builds_slot"
        active: block.has_builds
        visible: active
        Layout.fillWidth: true
        Layout.preferredHeight: item ? (item as BuildsBlock).implicitHeight : 0
        sourceComponent: BuildsBlock {
            objectName: "played_builds_section"
            builds: PlayerState.player_hero_builds
            title: Labels.pick("BUILDS LES PLUS JOUÉS", "MOST PLAYED BUILDS")
            on_player_page: true
        }
    }

    Loader {
        objectName: "builds_empty_slot"
        active: !block.has_builds
        visible: active
        Layout.fillWidth: true
        Layout.preferredHeight: item ? (item as BuildsEmptyState).implicitHeight : 0
        sourceComponent: BuildsEmptyState {}
    }
}

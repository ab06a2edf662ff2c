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

    spacing: 0

    Loader {
        objectName: "played_builds_slot"
        active: block.has_builds
        visible: active
        Layout.fillWidth: true
        Layout.preferredHeight: item ? item.implicitHeight : 0
        sourceComponent: BuildsBlock {
            objectName: "played_builds_section"
            builds: block.builds
            title: Labels.pick("BUILDS LES PLUS JOUÉS", "MOST PLAYED BUILDS")
            on_player_page: true
        }
    }

    Loader {
        objectName: "builds_empty_slot"
        active: !block.has_builds
        visible: active
        Layout.fillWidth: true
        Layout.preferredHeight: item ? item.implicitHeight : 0
        sourceComponent: BuildsEmptyState {}
    }
}

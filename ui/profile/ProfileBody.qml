import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// A loaded player: the stale-data banner while a refresh failed, then
// either the profile's three sections or the player's page on one hero.
// Each row exists only while its condition holds; the last one takes the
// height left, so the per-hero table scrolls inside it.
ColumnLayout {
    id: body

    spacing: 24

    readonly property bool sections_shown: !PlayerState.player_hero_open

    Loader {
        objectName: "stale_banner_slot"
        Layout.fillWidth: true
        Layout.minimumHeight: 32
        Layout.maximumHeight: 32
        active: PlayerState.stale_error !== UiErrorCode.None
        visible: active
        sourceComponent: StaleDataBanner {
            objectName: "stale_banner"
            text: Labels.fill(Labels.pick("Données enregistrées lors de la dernière consultation — {}",
                                          "Data saved the last time it was looked at — {}"),
                              Labels.error_title(PlayerState.stale_error))
        }
    }

    Loader {
        objectName: "header_slot"
        Layout.fillWidth: true
        Layout.preferredHeight: item ? (item as ProfileHeaderCard).implicitHeight : 0
        Layout.minimumHeight: Layout.preferredHeight
        Layout.maximumHeight: Layout.preferredHeight
        active: body.sections_shown
        visible: active
        sourceComponent: ProfileHeaderCard {}
    }

    Loader {
        objectName: "statistics_slot"
        Layout.fillWidth: true
        Layout.preferredHeight: item ? (item as ProfileStatsSection).implicitHeight : 0
        Layout.minimumHeight: Layout.preferredHeight
        Layout.maximumHeight: Layout.preferredHeight
        active: body.sections_shown
        visible: active
        sourceComponent: ProfileStatsSection {}
    }

    Loader {
        objectName: "heroes_played_slot"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: item ? (item as HeroesPlayedSection).minimum_height : 0
        active: body.sections_shown
        visible: active
        sourceComponent: HeroesPlayedSection {}
    }

    // Holds the player's page on one hero while it is open.
    Loader {
        objectName: "player_hero_slot"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: item ? (item as PlayerHeroPage).implicitHeight : 0
        active: PlayerState.player_hero_open
        visible: active
        sourceComponent: PlayerHeroPage {
            objectName: "player_hero_page"
        }
    }
}

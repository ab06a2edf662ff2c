import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// A loaded player: the stale-data banner while a refresh failed, then
// either the profile's three sections or the player's page on one hero.
// The banner and the hero's page exist only while they show; the sections
// are made the first time they show and then kept, hidden, while a hero's
// page is open: making them again on the way back, and dropping them on the
// way there, made both clicks slow, and the table kept no place. The last
// row shown takes the height left, so the per-hero table scrolls inside it.
// Each row is given the column's width itself, so that what it makes is made
// at that width rather than at none and laid out again in its first frame.
ColumnLayout {
    id: body

    spacing: 24

    readonly property bool sections_shown: !PlayerState.player_hero_open

    Loader {
        id: stale_banner_slot

        objectName: "stale_banner_slot"
        width: body.width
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

    KeptLoader {
        objectName: "header_slot"
        width: body.width
        Layout.fillWidth: true
        Layout.preferredHeight: item ? (item as ProfileHeaderCard).implicitHeight : 0
        Layout.minimumHeight: Layout.preferredHeight
        Layout.maximumHeight: Layout.preferredHeight
        shown: body.sections_shown
        sourceComponent: ProfileHeaderCard {}
    }

    KeptLoader {
        objectName: "statistics_slot"
        width: body.width
        Layout.fillWidth: true
        Layout.preferredHeight: item ? (item as ProfileStatsSection).implicitHeight : 0
        Layout.minimumHeight: Layout.preferredHeight
        Layout.maximumHeight: Layout.preferredHeight
        shown: body.sections_shown
        sourceComponent: ProfileStatsSection {}
    }

    KeptLoader {
        objectName: "heroes_played_slot"
        width: body.width
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: item ? (item as HeroesPlayedSection).minimum_height : 0
        shown: body.sections_shown
        sourceComponent: HeroesPlayedSection {}
    }

    // Holds the player's page on one hero while it is open, sized as the
    // column will size it.
    Loader {
        objectName: "player_hero_slot"
        width: body.width
        height: Math.max(body.height - (stale_banner_slot.visible ? stale_banner_slot.height + body.spacing : 0), 0)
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

import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// Souls, damage and accuracy a minute on the hero, each tile as wide as its
// texts and 24 px apart from the next; the rest of the row stays empty.
RowLayout {
    id: tiles

    spacing: 24

    StatTile {
        objectName: "souls_tile"
        Layout.fillHeight: true
        caption: Labels.pick("ÂMES / MIN", "SOULS / MIN")
        value: PlayerState.player_hero.souls_per_min_text
    }

    StatTile {
        objectName: "damage_tile"
        Layout.fillHeight: true
        caption: Labels.pick("DÉGÂTS / MIN", "DAMAGE / MIN")
        value: PlayerState.player_hero.damage_per_min_text
    }

    StatTile {
        objectName: "accuracy_tile"
        Layout.fillHeight: true
        caption: Labels.pick("PRÉCISION", "ACCURACY")
        value: PlayerState.player_hero.accuracy_text
    }

    Item {
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.preferredWidth: 0
    }
}

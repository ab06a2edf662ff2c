import QtQuick
import Zendrift.Common
import Zendrift.Globals

// Two columns: the items at the left at the width their content asks for,
// and the ladder (from two rows) above the builds taking the rest. The
// taller column sets the height; both columns span it.
Item {
    id: arrangement

    signal ladder_player_clicked(string account)

    readonly property int ladder_count: ladder_rows.count
    readonly property bool ladder_shown: ladder_count >= 2
    readonly property real right_minimum_width: Math.max(ladder_slot.item ? (ladder_slot.item as HeroFriendsLadder).minimum_width : 0,
                                                         builds.minimum_width)
    // The items keep their preferred width while the right column keeps its
    // minimum; past that the items give way, their cards running past them.
    readonly property real items_width: Math.max(0, Math.min(items.preferred_width, width - 24 - right_minimum_width))
    readonly property real right_height: right_column.height

    implicitHeight: Math.max(items.implicitHeight, right_height, 0)

    ModelRowCount {
        id: ladder_rows

        model: PlayerState.player_hero_ladder
    }

    Column {
        id: right_column

        objectName: "right_column"
        x: arrangement.items_width + 24
        y: 0
        width: Math.max(arrangement.width - x, 0)
        spacing: 16

        Loader {
            id: ladder_slot

            objectName: "wide_ladder_slot"
            width: right_column.width
            active: arrangement.ladder_shown
            visible: active
            sourceComponent: HeroFriendsLadder {
                objectName: "ladder"
                height: implicitHeight
                rows: PlayerState.player_hero_ladder
                min_matches: PlayerState.ladder_min_matches
                onPlayer_clicked: (account) => arrangement.ladder_player_clicked(account)
            }
        }

        PlayerHeroBuildsArea {
            id: builds

            objectName: "wide_builds"
            width: right_column.width
        }
    }

    // Declared after the right column so that it is made before it: the
    // column's texts are then laid out once, at the width the items leave
    // them, not again when the items arrive.
    PlayerHeroItemsArea {
        id: items

        objectName: "wide_items"
        x: 0
        y: 0
        width: arrangement.items_width
        height: arrangement.height
    }
}

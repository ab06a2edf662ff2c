import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The loaded page below its header, scrolling by itself beside a slim
// thumb: the per-minute tiles when the career is known, then the items,
// the ladder and the builds in two columns from a 960 px column, one under
// the other below it.
Item {
    id: content

    property real column_width: width

    signal ladder_player_clicked(string account)

    readonly property bool wide: column_width >= 960
    readonly property int ladder_count: ladder_rows.count
    readonly property alias scroll_area: scroll

    ModelRowCount {
        id: ladder_rows

        model: PlayerState.player_hero_ladder
    }

    Flickable {
        id: scroll

        objectName: "scroll_area"
        x: 0
        y: 0
        // The 4 px gap and the thumb's 6 px column stay reserved.
        width: Math.max(content.width - 10, 0)
        height: content.height
        clip: true
        contentWidth: width
        contentHeight: stack.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: stack

            objectName: "content_stack"
            width: scroll.width
            spacing: 16

            Loader {
                objectName: "per_minute_slot"
                width: stack.width
                active: PlayerState.player_hero.has_last_played
                visible: active
                sourceComponent: PerMinuteTiles {}
            }

            Loader {
                objectName: "wide_slot"
                width: stack.width
                active: content.wide
                visible: active
                sourceComponent: PlayerHeroWideArrangement {
                    onLadder_player_clicked: (account) => content.ladder_player_clicked(account)
                }
            }

            Loader {
                objectName: "narrow_ladder_slot"
                width: stack.width
                active: !content.wide && content.ladder_count >= 2
                visible: active
                sourceComponent: HeroFriendsLadder {
                    objectName: "ladder"
                    height: implicitHeight
                    rows: PlayerState.player_hero_ladder
                    min_matches: PlayerState.ladder_min_matches
                    onPlayer_clicked: (account) => content.ladder_player_clicked(account)
                }
            }

            Loader {
                objectName: "narrow_items_slot"
                width: stack.width
                active: !content.wide
                visible: active
                sourceComponent: PlayerHeroItemsArea {}
            }

            Loader {
                objectName: "narrow_builds_slot"
                width: stack.width
                active: !content.wide
                visible: active
                sourceComponent: PlayerHeroBuildsArea {}
            }
        }
    }

    SlimScrollThumb {
        objectName: "scroll_thumb"
        x: scroll.width + 4
        y: 0
        height: content.height
        flickable: scroll
    }
}

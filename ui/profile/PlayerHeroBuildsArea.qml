import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The community builds the player started matches with on the hero, or a
// line saying there is none.
// The child is packed at the top at its height for the block's width.
Item {
    id: block

    // The builds section for a model with rows.
    property Component section: Component {
        PlayerHeroBuildsBlock {}
    }

    readonly property int row_count: build_rows.count
    // The section while it shows; the empty text's minimum width is 0.
    readonly property PlayerHeroBuildsBlock shown_section: child.item as PlayerHeroBuildsBlock
    readonly property real minimum_width: shown_section ? shown_section.minimum_width : 0
    readonly property real preferred_width: child.item ? Math.ceil((child.item as Item).implicitWidth) : 0

    implicitWidth: preferred_width
    implicitHeight: child.item ? (child.item as Item).implicitHeight : 0

    ModelRowCount {
        id: build_rows

        model: PlayerState.player_hero_builds
    }

    Loader {
        id: child

        objectName: "builds_child"
        x: 0
        y: 0
        width: block.width
        sourceComponent: block.row_count > 0 ? block.section : empty_state
    }

    Component {
        id: empty_state

        BodyText {
            objectName: "builds_empty"
            height: implicitHeight
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
            text: Labels.pick("Ce joueur n'a lancé aucun match avec un build communautaire sur ce héros.",
                              "This player started no match with a community build on this hero.")
        }
    }
}

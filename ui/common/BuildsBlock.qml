pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// The framed list of community builds: a plate with their count, the title
// and "CLIQUE POUR OUVRIR" over one entry per build, stacked without gaps.
// The player-hero page and the hero page each give their own title, model
// and counting.
BuildCard {
    id: block

    // Shows the player's own matches on each entry rather than matches and players.
    property bool on_player_page: false
    // The builds made with the block; the others, below the window's fold
    // when the page opens, once its first frame is drawn.
    property int made_at_once: 2

    // The content of a made entry with a separator, whose height the entries still to make keep.
    readonly property BuildEntryContent measured_content: {
        const made = entry_items.find(item => (item as BuildEntry).content !== null && (item as BuildEntry).show_separator)
        return made ? (made as BuildEntry).content : null
    }

    readonly property string count_text: String(entry_items.length)

    notched_label_shown: count_text !== ""
    notched_label_text: count_text
    hint_shown: true

    implicitWidth: body_width_constraints.preferred + 32
    implicitHeight: body_height_constraints.preferred + 64
    Layout.minimumWidth: body_width_constraints.minimum + 32
    Layout.minimumHeight: body_height_constraints.minimum + 64
    Layout.preferredHeight: implicitHeight
    Layout.maximumHeight: body_height_constraints.maximum + 64

    entry_delegate: Component {
        BuildEntry {
            required property int index

            objectName: "build_entry"
            // A copy of the row, which the overlay keeps once opened.
            build: block.builds && typeof block.builds.keep === "function" ? block.builds.keep(index) : null
            on_player_page: block.on_player_page
            show_separator: index > 0
            made: index < block.made_at_once || first_frame.drawn
            measured: block.measured_content
        }
    }

    FirstFrameWatch {
        id: first_frame

        visible: false
    }
}

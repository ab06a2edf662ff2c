pragma ComponentBehavior: Bound
import QtQuick
import Zendrift.Common

// The friends ranked on one hero, as both hero pages show them: the ladder
// card with its count, its threshold line and one HeroLadderRow per model
// row. A click on a row that may be clicked reports the row's account.
HeroLadderSection {
    id: ladder

    property int min_matches: 0
    property string threshold_text: Labels.fill(Labels.pick("CLASSÉ DÈS {} MATCHS", "RANKED FROM {} MATCHES"),
                                                 String(min_matches))
    property string count_text: String(row_items.length)
    property bool all_rows_clickable: false

    signal player_clicked(string account)

    // The frame keeps 16 px at each side of the table, 48 px above it and
    // 16 px below.
    readonly property real minimum_width: table_width_constraints.minimum + 32
    readonly property real preferred_width: table_width_constraints.preferred + 32
    readonly property real minimum_height: table_height_constraints.minimum + 64
    readonly property real preferred_height: table_height_constraints.preferred + 64

    implicitWidth: preferred_width
    implicitHeight: preferred_height

    notched_label_shown: count_text !== ""
    notched_label_text: count_text
    heading_label_shown: threshold_text !== ""
    heading_label_text: threshold_text

    row_delegate: HeroLadderRow {
        column_widths: ladder.column_widths
        all_rows_clickable: ladder.all_rows_clickable
        onClicked: ladder.player_clicked(account_id)
    }
}

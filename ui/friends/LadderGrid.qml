import QtQml

// The ladder's column grid, worked out from the table width alone: the head
// row and every line hold one each, so their cells meet without any row
// measuring another. A narrow table takes its room from the player column
// first, down to 128 px; then from the gaps, down to 8 px; then from the
// with-me column, down to a figure column's 84 px; then from the rank
// column, down to 136 px, which still holds the longest rank names. So the
// narrowest window shows every column; below that the grid keeps its
// minimum width and the table scrolls sideways.
QtObject {
    property real table_width: 0
    property bool with_me: false

    readonly property real player_minimum: 128
    readonly property real rank_minimum: 136
    readonly property real rank_natural: 168
    readonly property real with_me_minimum: with_me ? 84 : 0
    readonly property real with_me_natural: with_me ? 168 : 0
    readonly property int gap_count: with_me ? 8 : 7
    // 24 of padding and the cells that keep their width: 36 + 28 + 84 + 56
    // + 84 + 136.
    readonly property real steady_width: 448
    readonly property real minimum_width: steady_width + player_minimum + rank_minimum + with_me_minimum + 8 * gap_count
    readonly property real width: Math.max(table_width, minimum_width)

    // What the columns that give way share beyond the player's minimum, in
    // whole pixels so that no cell lands between two.
    readonly property real spare: Math.floor(width - steady_width - player_minimum)
    readonly property real gap: Math.max(8, Math.min(16, Math.floor((spare - rank_natural - with_me_natural) / gap_count)))
    readonly property real with_me_width: with_me
                                          ? Math.max(with_me_minimum, Math.min(with_me_natural, spare - rank_natural - gap * gap_count))
                                          : 0
    readonly property real rank_width: Math.max(rank_minimum, Math.min(rank_natural, spare - with_me_width - gap * gap_count))
    readonly property real player_width: width - steady_width - rank_width - with_me_width - gap * gap_count

    readonly property real tick_x: 12
    readonly property real position_x: tick_x + 36 + gap
    readonly property real player_x: position_x + 28 + gap
    readonly property real rank_x: player_x + player_width + gap
    readonly property real win_rate_x: rank_x + rank_width + gap
    readonly property real kda_x: win_rate_x + 84 + gap
    readonly property real matches_x: kda_x + 56 + gap
    readonly property real with_me_x: matches_x + 84 + gap
    readonly property real actions_x: with_me ? with_me_x + with_me_width + gap : with_me_x
    readonly property real profile_x: actions_x
    readonly property real remove_x: actions_x + 84 + 16
}

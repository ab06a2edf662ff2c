import QtQml

// The ladder's column grid, worked out from the table width alone: the head
// row and every line hold one each, so their cells meet without any row
// measuring another. Below its minimum the grid keeps its minimum width and
// the table scrolls sideways; the player column never goes under 136 px.
QtObject {
    property real table_width: 0
    property bool with_me: false

    readonly property real player_minimum: 136
    // 24 of padding, 36 + 28 + 168 + 84 + 56 + 84 + 136 of fixed cells and
    // seven 16 px gaps; the with-me cell adds 168 and one more gap.
    readonly property real fixed_width: 728 + (with_me ? 184 : 0)
    readonly property real minimum_width: fixed_width + player_minimum
    readonly property real width: Math.max(table_width, minimum_width)

    readonly property real tick_x: 12
    readonly property real position_x: tick_x + 36 + 16
    readonly property real player_x: position_x + 28 + 16
    readonly property real player_width: width - fixed_width
    readonly property real rank_x: player_x + player_width + 16
    readonly property real win_rate_x: rank_x + 168 + 16
    readonly property real kda_x: win_rate_x + 84 + 16
    readonly property real matches_x: kda_x + 56 + 16
    readonly property real with_me_x: matches_x + 84 + 16
    readonly property real actions_x: with_me ? with_me_x + 168 + 16 : with_me_x
    readonly property real profile_x: actions_x
    readonly property real remove_x: actions_x + 84 + 16
}

import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// One friend on a hero's ladder: place, avatar and name, matches, win rate
// and KDA, in the columns of the ladder's heads. The row of the player the
// page is about carries a bar and a tint; it is inert unless every row is
// clickable.
Item {
    id: row

    required property int index
    required property string position
    required property url avatar
    required property string account_id
    required property string name
    required property string initial
    required property string matches
    required property string win_rate
    required property string kda
    required property real win_ratio
    required property bool is_me

    property bool all_rows_clickable: false

    signal clicked()

    // The widths of the position, matches, win-rate and KDA columns, as the
    // ladder's heads need them.
    property var column_widths: [20, 56, 84, 56]

    readonly property bool clickable: all_rows_clickable || !is_me
    readonly property real name_minimum_width: Math.min(Math.ceil(name_label.implicitWidth), Math.ceil(ellipsis.advanceWidth))
    // 12 of padding at each end and four 16 px gaps around the fixed columns.
    readonly property real columns_width: 24 + 4 * 16 + column_widths.reduce((sum, width) => sum + width, 0)
    // Then the avatar and its gap.
    readonly property real fixed_width: columns_width + 28 + 12
    readonly property real player_width: Math.max(width - columns_width, 28 + 12 + name_minimum_width)
    readonly property real player_x: 12 + column_widths[0] + 16
    readonly property real matches_x: player_x + player_width + 16
    readonly property real win_rate_x: matches_x + column_widths[1] + 16
    readonly property real kda_x: win_rate_x + column_widths[2] + 16

    implicitWidth: fixed_width + Math.ceil(name_label.implicitWidth)
    implicitHeight: 44
    Layout.minimumWidth: fixed_width + name_minimum_width
    Layout.preferredWidth: implicitWidth
    Layout.maximumWidth: Infinity
    Layout.minimumHeight: 44
    Layout.maximumHeight: 44
    Layout.fillWidth: true
    Layout.fillHeight: false

    TextMetrics {
        id: ellipsis

        font: name_label.font
        text: "\u2026"
    }

    Rectangle {
        objectName: "background"
        width: row.width
        height: 44
        color: {
            if (touch.pressed)
                return ThemeColors.fill_strong
            if (touch.containsMouse || row.is_me)
                return ThemeColors.fill_soft
            return "transparent"
        }

        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Linear } }
    }

    Rectangle {
        objectName: "marker"
        width: 4
        height: 44
        color: row.is_me ? ThemeColors.text : "transparent"
    }

    NumberText {
        objectName: "position"
        x: 12
        width: row.column_widths[0]
        height: 44
        text: row.position !== "" ? row.position : "\u2013"
        color: row.position !== "" ? ThemeColors.text : ThemeColors.text_muted
    }

    PlayerAvatar {
        objectName: "avatar"
        x: row.player_x
        y: 8
        size: 28
        image: row.avatar
        initial: row.initial
    }

    StrongLabel {
        id: name_label

        objectName: "name"
        x: row.player_x + 28 + 12
        width: row.player_width - 28 - 12
        height: 44
        text: Labels.player_name_or_fallback(row.name, row.account_id)
    }

    NumberText {
        objectName: "matches"
        x: row.matches_x
        width: row.column_widths[1]
        height: 44
        text: row.matches
        color: ThemeColors.text_muted
    }

    NumberText {
        objectName: "win_rate"
        x: row.win_rate_x
        width: row.column_widths[2]
        height: 44
        text: row.win_rate
        color: row.win_ratio > 0.5 ? ThemeColors.win : ThemeColors.text
    }

    NumberText {
        objectName: "kda"
        x: row.kda_x
        width: row.column_widths[3]
        height: 44
        text: row.kda
    }

    Rectangle {
        objectName: "bottom_line"
        y: 43
        width: row.width
        height: 1
        color: ThemeColors.divider
    }

    MouseArea {
        id: touch

        objectName: "touch"
        width: row.width
        height: 44
        enabled: row.clickable
        hoverEnabled: true
        cursorShape: row.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: row.clicked()
    }
}

import QtQuick
import Zendrift.Common
import Zendrift.Globals

// One followed player on one 44 px line, under the columns of the head row.
// It shows the row as the application wrote it and raises the row's three
// actions with the account identifier the row carries at the moment of the
// click, so a reordered ladder never sends another player's.
Item {
    id: line

    // The model entry of the line (its roles as properties).
    property var row_data: null
    property alias grid: grid_solver

    // A row that lacks a role reads as an empty text or a false flag.
    readonly property string account_id: text_of("account_id")
    readonly property bool pending: flag_of("pending")
    readonly property bool ticked: flag_of("ticked")
    readonly property bool is_me: flag_of("is_me")

    function text_of(role) {
        const value = row_data ? row_data[role] : undefined
        return value === undefined || value === null ? "" : String(value)
    }
    function flag_of(role) {
        return row_data ? row_data[role] === true : false
    }

    height: 44

    LadderGrid {
        id: grid_solver

        table_width: line.width
        with_me: FriendsState.has_my_profile
    }

    Rectangle {
        objectName: "background"
        width: line.width
        height: 44
        color: (line.ticked || line.is_me) ? ThemeColors.fill_soft : "transparent"

        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Linear } }
    }

    Rectangle {
        objectName: "stripe"
        width: 4
        height: 44
        color: line.ticked ? ThemeColors.text : "transparent"
    }

    TickBox {
        objectName: "tick_box"
        x: grid_solver.tick_x
        y: 4
        checked: line.ticked
        label: Labels.pick("Comparer ce joueur", "Compare this player")
        onToggled: FriendsState.compare_with(line.account_id)
    }

    NumberText {
        objectName: "position"
        x: grid_solver.position_x
        width: 28
        height: 44
        text: line.pending ? "" : line.text_of("position")
    }

    Item {
        id: player_cell

        objectName: "player_cell"
        x: grid_solver.player_x
        width: grid_solver.player_width
        height: 44

        readonly property real tag_room: me_tag.item ? (me_tag.item as PillTag).width + 12 : 0

        PlayerAvatar {
            objectName: "avatar"
            y: 8
            size: 28
            image: line.text_of("avatar")
            initial: line.text_of("initial")
        }

        Column {
            objectName: "name_column"
            x: 40
            y: (44 - height) / 2
            width: Math.max(player_cell.width - 40 - player_cell.tag_room, 0)

            StrongLabel {
                objectName: "name"
                width: parent.width
                text: Labels.player_name_or_fallback(line.text_of("name"), line.account_id)
            }

            TextLabel {
                objectName: "account"
                width: parent.width
                text: line.account_id
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Loader {
            id: me_tag

            objectName: "me_tag_slot"
            x: player_cell.width - (item ? (item as PillTag).width : 0)
            y: 12
            active: line.is_me
            sourceComponent: PillTag {
                objectName: "me_tag"
                text: Labels.pick("MOI", "ME")
            }
        }
    }

    Item {
        objectName: "rank_cell"
        x: grid_solver.rank_x
        width: grid_solver.rank_width
        height: 44

        RankBadge {
            objectName: "badge"
            y: 5
            size: 34
            image: line.text_of("badge_image")
        }

        BodyText {
            objectName: "rank"
            x: 42
            width: grid_solver.rank_width - 42
            height: 44
            text: Labels.rank_label(line.text_of("rank"))
        }
    }

    NumberText {
        objectName: "win_rate"
        x: grid_solver.win_rate_x
        width: 84
        height: 44
        text: line.pending ? "\u2026" : line.text_of("win_rate")
    }

    NumberText {
        objectName: "kda"
        x: grid_solver.kda_x
        width: 56
        height: 44
        text: line.pending ? "\u2026" : line.text_of("kda")
    }

    NumberText {
        objectName: "matches"
        x: grid_solver.matches_x
        width: 84
        height: 44
        color: ThemeColors.text_muted
        text: line.pending ? "\u2026" : line.text_of("matches")
    }

    Loader {
        id: with_me_slot

        objectName: "with_me_slot"
        x: grid_solver.with_me_x
        active: FriendsState.has_my_profile
        sourceComponent: WithMeCell {}
        // Set from here: the QML tools type no id of this file inside a loaded component.
        Binding { target: with_me_slot.item; property: "width"; value: grid_solver.with_me_width }
        Binding { target: with_me_slot.item; property: "with_me"; value: line.text_of("with_me") }
        Binding { target: with_me_slot.item; property: "is_me"; value: line.is_me }
    }

    ActionButton {
        objectName: "profile_button"
        // Its own width, never more than its 84 px cell, against the cell's right edge.
        width: Math.min(implicitWidth, 84)
        x: grid_solver.profile_x + Math.max(84 - width, 0)
        y: 4
        label: Labels.pick("Profil", "Profile")
        onClicked: FriendsState.open_profile(line.account_id)
    }

    IconButton {
        objectName: "remove_button"
        x: grid_solver.remove_x
        y: 4
        label: Labels.pick("Retirer des favoris", "Remove from favourites")
        icon.source: "qrc:/qt/qml/Zendrift/Common/icons/icon_close.svg"
        onClicked: FriendsState.remove_favourite(line.account_id)
    }

    Rectangle {
        objectName: "bottom_rule"
        y: 43
        width: line.width
        height: 1
        color: ThemeColors.divider
    }
}

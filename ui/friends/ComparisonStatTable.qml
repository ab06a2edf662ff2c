import QtQuick
import Zendrift.Common

// One compared player's column: the dark identity band with the column's
// accent strip, the rank line, the three statistics, the heroes in common
// when there are any, and the favourite heroes. Its lines are packed at the
// top; the columns view gives every column the tallest one's height.
Item {
    id: column

    // A row of the ComparedPlayer model, or null: an empty column.
    property var row_data: null
    property int position: 0
    property var player_colours: []

    function text_of(role) {
        const value = row_data ? row_data[role] : undefined
        return value === undefined || value === null ? "" : String(value)
    }
    function flag_of(role) {
        return row_data ? row_data[role] === true : false
    }
    function model_of(role) {
        const value = row_data ? row_data[role] : null
        return value === undefined ? null : value
    }
    function picture_of(role) {
        const value = row_data ? row_data[role] : undefined
        return value === undefined || value === null ? "" : value
    }

    readonly property string account_id: text_of("account_id_text")
    readonly property color accent: player_colours.length > 0 && player_colours[position % player_colours.length] !== undefined
                                    ? player_colours[position % player_colours.length] : "transparent"
    readonly property var common_heroes: model_of("common_heroes")
    readonly property var favourite_heroes: model_of("favourite_heroes")
    readonly property bool has_common_heroes: common_heroes ? common_heroes.rowCount() > 0 : false

    readonly property real minimum_width: 76 + Math.ceil(ellipsis.advanceWidth)
    readonly property real preferred_width: Math.max(minimum_width,
                                                     Math.ceil(name_label.implicitWidth) + 76,
                                                     Math.ceil(Math.max(rank_caption.implicitWidth, rank_name.implicitWidth)) + 52,
                                                     win_rate_row.implicitWidth, matches_row.implicitWidth, kda_row.implicitWidth,
                                                     common_slot.item ? (common_slot.item as HeroesInCommon).natural_width : 0,
                                                     favourites.natural_width)

    implicitWidth: preferred_width
    implicitHeight: stack.implicitHeight

    TextMetrics {
        id: ellipsis

        font: name_label.font
        text: "\u2026"
    }

    Column {
        id: stack

        width: column.width
        spacing: 16

        Rectangle {
            id: identity

            objectName: "identity"
            width: column.width
            height: 68
            radius: 3
            color: ThemeColors.base_dark

            // The strip takes the band's rounded top corners and keeps
            // square ones below.
            Item {
                width: identity.width
                height: 4
                clip: true

                Rectangle {
                    objectName: "stripe"
                    width: identity.width
                    height: 8
                    radius: 3
                    color: column.accent
                }
            }

            PlayerAvatar {
                objectName: "avatar"
                x: 12
                y: 16
                size: 40
                image: column.picture_of("avatar")
                initial: column.text_of("name_initial")
            }

            DetailTitle {
                id: name_label

                objectName: "name"
                x: 64
                y: 16
                width: Math.max(identity.width - 76, 0)
                height: 40
                color: ThemeColors.text_bright
                text: Labels.player_name_or_fallback(column.text_of("player_name"), column.text_of("account_id_text"))
            }
        }

        Item {
            id: rank_line

            objectName: "rank_line"
            width: column.width
            height: Math.max(40, rank_caption.height + 2 + rank_name.height)

            RankBadge {
                objectName: "rank_badge"
                x: 0
                y: 0
                size: 40
                image: column.picture_of("rank_image")
            }

            HeadingLabel {
                id: rank_caption

                objectName: "rank_caption"
                x: 52
                y: (rank_line.height - height - 2 - rank_name.height) / 2
                width: Math.max(rank_line.width - 52, 0)
                height: implicitHeight
                text: Labels.pick("RANG", "RANK")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            StrongLabel {
                id: rank_name

                objectName: "rank_name"
                x: 52
                y: rank_caption.y + rank_caption.height + 2
                width: Math.max(rank_line.width - 52, 0)
                height: implicitHeight
                text: Labels.rank_label(column.text_of("rank_name"))
                color: column.flag_of("best_rank") ? ThemeColors.win : ThemeColors.text
            }
        }

        ComparisonStatRow {
            id: win_rate_row

            objectName: "win_rate_row"
            width: column.width
            height: implicitHeight
            label: Labels.pick("VICTOIRES", "WIN RATE")
            value: column.text_of("win_rate_text")
            best: column.flag_of("best_win_rate")
        }

        ComparisonStatRow {
            id: matches_row

            objectName: "matches_row"
            width: column.width
            height: implicitHeight
            label: Labels.pick("MATCHS", "MATCHES")
            value: column.text_of("matches_text")
            best: column.flag_of("best_matches")
        }

        ComparisonStatRow {
            id: kda_row

            objectName: "kda_row"
            width: column.width
            height: implicitHeight
            label: "KDA"
            value: column.text_of("kda_text")
            best: column.flag_of("best_kda")
            detail: column.text_of("kda_detail")
        }

        Loader {
            objectName: "common_rule_slot"
            width: column.width
            height: active ? 2 : 0
            visible: active
            active: column.has_common_heroes
            sourceComponent: DottedRule {}
        }

        Loader {
            id: common_slot

            objectName: "common_slot"
            width: column.width
            height: item ? (item as HeroesInCommon).implicitHeight : 0
            visible: active
            active: column.has_common_heroes
            sourceComponent: HeroesInCommon {}

            // Set from here: the QML tools type no id of this file inside a
            // loaded component. The slot gives the block its width.
            Binding { target: common_slot.item; property: "heroes"; value: column.common_heroes }
        }

        DottedRule {
            objectName: "favourites_rule"
            width: column.width
        }

        Column {
            id: favourites

            objectName: "favourites"
            width: column.width
            spacing: 8

            readonly property real natural_width: {
                let widest = favourites_heading.implicitWidth
                for (let index = 0; index < favourite_lines.count; ++index) {
                    const line = favourite_lines.itemAt(index)
                    if (line)
                        widest = Math.max(widest, line.implicitWidth)
                }
                return widest
            }

            HeadingLabel {
                id: favourites_heading

                objectName: "favourites_heading"
                width: favourites.width
                height: implicitHeight
                text: Labels.pick("HÉROS FAVORIS", "FAVOURITE HEROES")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Repeater {
                id: favourite_lines

                objectName: "favourite_lines"
                model: column.favourite_heroes

                NeverPlayedCell {
                    required property var model

                    // The column of lines; none while the repeater lets the line go.
                    width: parent ? parent.width : 0
                    height: 40
                    cell: model
                }
            }
        }
    }
}

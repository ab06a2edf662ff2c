import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// Who is shown: avatar, name with the star, "this is me" and refresh
// actions, the account line and the rank. The card stays dark by day, so
// its colours are the fixed ones; its height is fixed by its tallest column.
Item {
    id: card

    readonly property var profile: PlayerState.current_profile

    readonly property real identity_minimum_height: name_row.row_height + 4 + account_line.implicitHeight
    readonly property real rank_minimum_height: 72 + 2 + rank_label.implicitHeight
    readonly property real fixed_height: 48 + Math.max(88, identity_minimum_height, rank_minimum_height)

    readonly property real minimum_width: 88 + identity.minimum_width + rank_column.column_width + 96
    readonly property real preferred_width: 88 + identity.preferred_width + rank_column.column_width + 96

    implicitHeight: fixed_height
    implicitWidth: preferred_width

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        radius: 3
        border.width: 0
        color: ThemeColors.base_dark
    }

    DottedFrame {
        objectName: "dotted_frame"
        x: 3
        y: 3
        width: card.width - 6
        height: card.height - 6
        colour: ThemeColors.border_bright
    }

    RowLayout {
        id: main_row

        objectName: "main_row"
        x: 24
        y: 24
        width: Math.max(card.width - 48, 0)
        height: Math.max(card.height - 48, 0)
        spacing: 24

        Item {
            Layout.minimumWidth: 88
            Layout.preferredWidth: 88
            Layout.maximumWidth: 88
            Layout.fillHeight: true

            PlayerAvatar {
                objectName: "avatar"
                x: 0
                y: 0
                size: 88
                image: card.profile.has_avatar ? card.profile.avatar : ""
                initial: card.profile.initial
            }
        }

        Item {
            id: identity

            objectName: "identity"
            readonly property real minimum_width: Math.max(name_row.minimum_width, account_line.minimum_width)
            readonly property real preferred_width: Math.max(name_row.preferred_width, Math.ceil(account_line.implicitWidth))

            Layout.fillWidth: true
            Layout.fillHeight: true
            // It takes whatever the fixed cells leave, down to its minimum.
            Layout.minimumWidth: minimum_width
            Layout.preferredWidth: minimum_width

            Item {
                id: identity_stack

                width: identity.width
                height: name_row.row_height + 4 + account_line.implicitHeight
                y: (identity.height - height) / 2

                // Name, star, own-profile button and refresh, 8 apart from
                // the left: only the name gives way, cut with an ellipsis.
                Item {
                    id: name_row

                    objectName: "name_row"
                    readonly property real row_height: Math.max(36, Math.ceil(name.implicitHeight))
                    readonly property real name_minimum_width: Math.min(Math.ceil(name.implicitWidth), Math.ceil(ellipsis.advanceWidth))
                    readonly property real actions_width: 36 + own_profile.implicitWidth + 36 + 24
                    readonly property real minimum_width: name_minimum_width + actions_width
                    readonly property real preferred_width: Math.ceil(name.implicitWidth) + actions_width

                    width: identity_stack.width
                    height: row_height

                    TextMetrics {
                        id: ellipsis

                        font: name.font
                        text: "\u2026"
                    }

                    DetailTitle {
                        id: name

                        objectName: "name"
                        x: 0
                        width: Math.max(name_row.name_minimum_width,
                                        Math.min(Math.ceil(implicitWidth), name_row.width - name_row.actions_width))
                        height: name_row.height
                        text: Labels.player_name_or_fallback(card.profile.name, card.profile.account_text)
                        color: ThemeColors.text_bright
                    }

                    IconButton {
                        id: star

                        objectName: "favourite_star"
                        x: name.x + name.width + 8
                        y: (name_row.height - 36) / 2
                        on_dark: true
                        checked: card.profile.is_favourite
                        icon.source: card.profile.is_favourite ? "qrc:/qt/qml/Zendrift/Common/icons/icon_star_filled.svg"
                                                               : "qrc:/qt/qml/Zendrift/Common/icons/icon_star.svg"
                        label: card.profile.is_favourite ? Labels.pick("Retirer des favoris", "Remove from favourites")
                                                         : Labels.pick("Ajouter aux favoris", "Add to favourites")
                        onClicked: PlayerState.toggle_favourite()
                    }

                    OwnProfileButton {
                        id: own_profile

                        objectName: "own_profile"
                        x: star.x + 36 + 8
                        y: Math.max(name_row.height - 24, 0) / 2
                        is_me: card.profile.is_me
                        onClicked: PlayerState.set_as_me()
                    }

                    IconButton {
                        objectName: "refresh"
                        x: own_profile.x + own_profile.width + 8
                        y: (name_row.height - 36) / 2
                        on_dark: true
                        enabled: !PlayerState.refreshing
                        icon.source: "qrc:/qt/qml/Zendrift/Common/icons/icon_retry.svg"
                        label: Labels.pick("Actualiser (F5)", "Refresh (F5)")
                        onClicked: PlayerState.refresh_player()
                    }
                }

                TextLabel {
                    id: account_line

                    objectName: "account_line"
                    readonly property real minimum_width: Math.min(Math.ceil(implicitWidth), Math.ceil(account_ellipsis.advanceWidth))

                    y: name_row.row_height + 4
                    width: identity_stack.width
                    color: ThemeColors.text_soft
                    text: PlayerState.refreshing ? Labels.pick("Actualisation\u2026", "Refreshing\u2026")
                                                 : Labels.fill(Labels.pick("Compte Steam {}", "Steam account {}"),
                                                               card.profile.account_text)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text

                    TextMetrics {
                        id: account_ellipsis

                        font: account_line.font
                        text: "\u2026"
                    }
                }
            }
        }

        Item {
            id: rank_column

            objectName: "rank_column"
            readonly property real column_width: Math.max(72, Math.ceil(rank_label.implicitWidth))

            Layout.fillWidth: false
            Layout.fillHeight: true
            Layout.minimumWidth: column_width
            Layout.preferredWidth: column_width

            Item {
                width: rank_column.width
                height: 72 + 2 + rank_label.implicitHeight
                y: (rank_column.height - height) / 2

                RankBadge {
                    objectName: "rank_badge"
                    x: Math.max(rank_column.width - 72, 0) / 2
                    y: 0
                    size: 72
                    image: card.profile.has_rank_image ? card.profile.rank_image : ""
                }

                HeadingLabel {
                    id: rank_label

                    objectName: "rank_label"
                    y: 74
                    width: rank_column.width
                    horizontalAlignment: Text.AlignHCenter
                    color: PageAccent.accent
                    text: Labels.rank_label(card.profile.rank_text)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}

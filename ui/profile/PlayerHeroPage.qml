import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// The shown player on one hero: a header drawn at once from the profile's
// row for the hero, and under it the block of the page's load state. The
// host gives the column's width; the header stays put and only the content
// scrolls.
Item {
    id: page

    // The profile column's width, min(W − 64, 1180): the host sizes the page to it.
    readonly property real column_width: width
    readonly property string player_label: Labels.player_name_or_fallback(PlayerState.current_profile.name,
                                                                           PlayerState.current_profile.account_text)
    readonly property string subtitle: {
        const hero = PlayerState.player_hero
        if (!hero.has_last_played)
            return player_label
        return Labels.fill(Labels.pick("{} · joué {}", "{} · played {}"), player_label,
                           Labels.relative_time(hero.last_played_count, hero.last_played_unit))
    }
    readonly property real block_area_height: Math.max(height - header.height - 16, 0)

    implicitHeight: header.implicitHeight + 16

    function open_ladder_player(account) {
        PlayerState.open_player(account)
    }

    RowLayout {
        id: header

        objectName: "player_hero_header"
        x: 0
        y: 0
        width: page.column_width
        height: implicitHeight
        spacing: 12

        IconButton {
            objectName: "back_button"
            Layout.alignment: Qt.AlignVCenter
            label: Labels.pick("Retour au profil", "Back to the profile")
            icon.source: "qrc:/qt/qml/Zendrift/Common/icons/icon_chevron_left.svg"
            onClicked: PlayerState.back_to_profile()
        }

        HeroPortrait {
            objectName: "hero_icon"
            Layout.alignment: Qt.AlignVCenter
            Layout.minimumWidth: 40
            Layout.preferredWidth: 40
            Layout.maximumWidth: 40
            Layout.minimumHeight: 40
            Layout.preferredHeight: 40
            Layout.maximumHeight: 40
            size: 40
            image: PlayerState.player_hero.hero_icon
        }

        Item {
            id: text_column

            objectName: "text_column"
            readonly property real stacked_height: heading.implicitHeight + subtitle_label.implicitHeight

            Layout.fillHeight: true
            Layout.minimumWidth: Math.max(heading_minimum.minimum, subtitle_minimum.minimum)
            readonly property real natural_width: Math.max(Math.ceil(heading.implicitWidth), Math.ceil(subtitle_label.implicitWidth))
            // Short of room the texts give way first and elide; the tiles keep their widths.
            readonly property real room: page.column_width - 36 - 40 - 6 * 12 - matches_tile.preferred_width
                                         - win_rate_tile.preferred_width - kda_tile.preferred_width

            Layout.preferredWidth: Math.max(Layout.minimumWidth, Math.min(natural_width, room))
            Layout.minimumHeight: stacked_height
            Layout.preferredHeight: stacked_height

            TextMetrics {
                id: heading_minimum

                readonly property real minimum: Math.min(Math.ceil(heading.implicitWidth), Math.ceil(advanceWidth))

                font: heading.font
                text: "\u2026"
            }

            TextMetrics {
                id: subtitle_minimum

                readonly property real minimum: Math.min(Math.ceil(subtitle_label.implicitWidth), Math.ceil(advanceWidth))

                font: subtitle_label.font
                text: "\u2026"
            }

            DetailTitle {
                id: heading

                objectName: "hero_name"
                y: (text_column.height - text_column.stacked_height) / 2
                width: text_column.width
                height: implicitHeight
                text: Labels.hero_name_or_unknown(PlayerState.player_hero.hero_name)
            }

            TextLabel {
                id: subtitle_label

                objectName: "subtitle"
                y: heading.y + heading.height
                width: text_column.width
                height: implicitHeight
                text: page.subtitle
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Item {
            objectName: "header_spacer"
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: 0
        }

        StatTile {
            id: matches_tile

            objectName: "matches_tile"
            Layout.fillHeight: true
            caption: Labels.pick("MATCHS", "MATCHES")
            value: PlayerState.player_hero.matches_text
        }

        StatTile {
            id: win_rate_tile

            objectName: "win_rate_tile"
            Layout.fillHeight: true
            caption: Labels.pick("VICTOIRES", "WIN RATE")
            value: PlayerState.player_hero.win_rate_text
        }

        StatTile {
            id: kda_tile

            objectName: "kda_tile"
            Layout.fillHeight: true
            caption: "KDA"
            value: PlayerState.player_hero.kda_text
        }
    }

    Item {
        id: block_area

        objectName: "block_area"
        x: 0
        y: header.height + 16
        width: page.column_width
        height: page.block_area_height

        // A cached copy mostly comes before the first frame: the skeleton
        // waits for that frame rather than being made and dropped unseen.
        FirstFrameWatch {
            id: first_frame

            visible: false
        }

        // Equality tests: a state that is no LoadState shows no block.
        Loader {
            objectName: "loading_block_slot"
            active: PlayerState.player_hero_state === LoadState.Loading && first_frame.drawn
            // As wide as the area; centred in its height.
            x: 0
            y: (block_area.height - height) / 2
            width: block_area.width
            sourceComponent: LoadingSkeleton {
                objectName: "loading_block"
                rows: 8
            }
        }

        Loader {
            objectName: "error_block_slot"
            active: PlayerState.player_hero_state === LoadState.Failed
            x: (block_area.width - width) / 2
            y: (block_area.height - height) / 2
            sourceComponent: StatePanel {
                objectName: "error_block"
                width: Math.max(implicitWidth, 0)
                height: Math.max(implicitHeight, 0)
                error_code: PlayerState.player_hero_error
                onRetry: PlayerState.retry_player_hero()
            }
        }

        Loader {
            objectName: "content_block_slot"
            active: PlayerState.player_hero_state === LoadState.Loaded
            anchors.fill: parent
            sourceComponent: PlayerHeroContent {
                objectName: "content_block"
                onLadder_player_clicked: (account) => page.open_ladder_player(account)
            }
        }
    }
}

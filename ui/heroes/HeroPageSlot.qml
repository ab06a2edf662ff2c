import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// One hero's page in place of the list: a header drawn at once from the
// hero's row, and under it the view of the page's load state. The header
// stays put through every reload; only the loaded body scrolls.
Item {
    id: slot

    readonly property real body_height: Math.max(height - header.height - 16, 0)

    RowLayout {
        id: header

        objectName: "hero_header"
        x: 0
        y: 0
        width: slot.width
        height: Math.max(implicitHeight, 40)
        spacing: 12

        IconButton {
            objectName: "back_button"
            Layout.alignment: Qt.AlignVCenter
            Layout.minimumWidth: 36
            Layout.maximumWidth: 36
            label: Labels.pick("Retour à la liste des héros", "Back to the list of heroes")
            icon.source: "qrc:/qt/qml/Zendrift/Common/icons/icon_chevron_left.svg"
            onClicked: HeroesState.back_to_hero_list()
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
            image: HeroesState.hero.icon
        }

        DetailTitle {
            id: hero_name

            objectName: "hero_name"
            Layout.fillHeight: true
            Layout.minimumWidth: Math.min(Math.ceil(implicitWidth), Math.ceil(name_ellipsis.advanceWidth))
            Layout.preferredWidth: Math.ceil(implicitWidth)
            text: Labels.hero_name_or_unknown(HeroesState.hero.name)

            TextMetrics {
                id: name_ellipsis

                font: hero_name.font
                text: "\u2026"
            }
        }

        Item {
            objectName: "header_spacer"
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: 0
        }

        StatTile {
            objectName: "win_rate_tile"
            Layout.fillHeight: true
            caption: Labels.pick("VICTOIRES", "WIN RATE")
            value: HeroesState.hero.win_rate
        }

        StatTile {
            objectName: "pick_rate_tile"
            Layout.fillHeight: true
            caption: Labels.pick("SÉLECTION", "PICKS")
            value: HeroesState.hero.pick_rate
        }

        StatTile {
            objectName: "ban_rate_tile"
            Layout.fillHeight: true
            caption: "BANS"
            value: HeroesState.hero.ban_rate
        }

        StatTile {
            objectName: "matches_tile"
            Layout.fillHeight: true
            caption: Labels.pick("MATCHS", "MATCHES")
            value: HeroesState.hero.matches
        }
    }

    Item {
        id: body_area

        objectName: "body_area"
        x: 0
        y: header.height + 16
        width: slot.width
        height: slot.body_height

        // A cached copy mostly comes before the first frame: the skeleton
        // waits for that frame rather than being made and dropped unseen.
        FirstFrameWatch {
            id: first_frame

            visible: false
        }

        Loader {
            objectName: "loading_slot"
            active: HeroesState.hero_page_state === LoadState.Loading && first_frame.drawn
            x: 0
            y: Math.max((body_area.height - height) / 2, 0)
            width: body_area.width
            height: item ? (item as LoadingSkeleton).implicitHeight : 0
            sourceComponent: LoadingSkeleton {
                rows: 10
            }
        }

        Loader {
            objectName: "error_slot"
            active: HeroesState.hero_page_state === LoadState.Failed
            anchors.fill: parent
            sourceComponent: StatePanel {
                error_code: HeroesState.hero_page_error
                onRetry: HeroesState.retry_hero_page()
            }
        }

        Loader {
            objectName: "body_slot"
            active: HeroesState.hero_page_state === LoadState.Loaded
            anchors.fill: parent
            sourceComponent: HeroPage {}
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// One community build in the builds card: its name and win rate, how many
// matches it counts, and the icons of its first items. A click opens it in
// the build overlay; the card keeps no state of its own.
Item {
    id: entry

    // A row kept from the builds model (RowsModel.keep), or null: a row that
    // cannot be read shows as the empty build.
    property var build: null
    property bool on_player_page: false
    property bool show_separator: false
    // Made with its texts and tiles only once `made`: the builds below the
    // window's fold are made in the frame after the page's first. Until then
    // it keeps the place it will take: the height of `measured`, the content
    // of a made entry with the same separator, and the width of its own tiles
    // or of the measured title row, whichever is wider.
    property bool made: true
    property BuildEntryContent measured: null
    // The entry's texts, tiles and touch area, once made.
    property BuildEntryContent content: null

    readonly property int tile_size: 30
    readonly property int tile_spacing: 4
    readonly property int tile_count: preview_icons ? preview_icons.rowCount() : 0
    readonly property real tiles_width: tile_count > 0 ? tile_count * (tile_size + tile_spacing) - tile_spacing : 0

    readonly property string name_text: text_of("name")
    readonly property string win_rate_text: text_of("win_rate_text")
    readonly property string matches_text: text_of("matches_text")
    readonly property string players_text: text_of("players_text")
    readonly property int matches: number_of("matches")
    readonly property real win_fraction: number_of("win_fraction")
    readonly property var preview_icons: build && build.preview_icons ? build.preview_icons : null

    function text_of(role) {
        const value = build ? build[role] : undefined
        return value === undefined || value === null ? "" : String(value)
    }

    function number_of(role) {
        const value = build ? Number(build[role]) : 0
        return isNaN(value) ? 0 : value
    }

    function open() {
        BuildViewState.open(entry.build)
    }

    implicitWidth: content ? content.implicitWidth : Math.max(measured ? measured.implicitWidth : 0, Layout.minimumWidth)
    implicitHeight: content ? content.implicitHeight : measured ? measured.implicitHeight : 0
    Layout.minimumWidth: content ? content.minimum_width
                                 : Math.max(tiles_width, measured ? measured.title_row_minimum_width : 0) + 16
    Layout.minimumHeight: implicitHeight
    Layout.preferredHeight: implicitHeight
    Layout.maximumHeight: implicitHeight

    Accessible.role: Accessible.Button
    Accessible.name: entry.name_text
    Accessible.onPressAction: entry.open()

    // One delegate or none: a loader cannot make this file's bound components.
    Repeater {
        model: entry.made ? 1 : 0
        onItemAdded: (index, item) => entry.content = item
        onItemRemoved: entry.content = null

        BuildEntryContent {
            width: entry.width
            height: entry.height
            minimum_width: column.Layout.minimumWidth + 16
            title_row_minimum_width: title_row.Layout.minimumWidth

            implicitWidth: column.implicitWidth + 16
            implicitHeight: column.implicitHeight + 16

            Rectangle {
                objectName: "background"
                anchors.fill: parent
                radius: 3
                color: touch.pressed ? ThemeColors.fill_strong : touch.containsMouse ? ThemeColors.fill_soft : "transparent"
            }

            ColumnLayout {
                id: column

                x: 8
                y: 8
                width: Math.max(entry.width - 16, 0)
                spacing: 8

                DottedRule {
                    objectName: "separator"
                    visible: entry.show_separator
                    Layout.fillWidth: true
                    Layout.minimumHeight: 2
                    Layout.maximumHeight: 2
                    Accessible.role: Accessible.Graphic
                }

                RowLayout {
                    id: title_row

                    spacing: 12
                    Layout.fillWidth: true

                    StrongLabel {
                        objectName: "title"
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        text: entry.name_text
                    }

                    StrongLabel {
                        objectName: "win_rate"
                        horizontalAlignment: Text.AlignRight
                        text: entry.win_rate_text
                        color: entry.win_fraction > 0.5 ? ThemeColors.win : ThemeColors.text
                    }
                }

                TextLabel {
                    objectName: "counts"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    text: entry.on_player_page
                          ? Labels.plural_text(entry.matches, "{0} match", "{0} matchs", "{0} match", "{0} matches",
                                               entry.matches_text)
                          : Labels.fill(Labels.pick("{} matchs · {} joueurs", "{} matches · {} players"),
                                        entry.matches_text, entry.players_text)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                ItemStrip {
                    objectName: "tiles"
                    tile_size: entry.tile_size
                    spacing: entry.tile_spacing
                    Layout.minimumWidth: implicitWidth
                    Layout.preferredWidth: implicitWidth
                    Layout.preferredHeight: implicitHeight
                    items: entry.preview_icons
                    ground_colour: ThemeColors.text_tint
                    outline_colour: ThemeColors.text_dim
                }
            }

            MouseArea {
                id: touch

                objectName: "touch"
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: entry.open()
            }
        }
    }
}

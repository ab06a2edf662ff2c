import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// The shown player's heroes: the sortable titles over rows that scroll
// inside the table's height, in the order the application wrote them, with
// the slim thumb in its own 6 px column at the right.
Item {
    id: table

    readonly property real minimum_width: header.minimum_width + 10
    readonly property real minimum_height: 32 + 50
    readonly property alias list: rows_view

    implicitHeight: minimum_height

    RowLayout {
        anchors.fill: parent
        spacing: 4

        Item {
            id: main_column

            objectName: "main_column"
            Layout.fillWidth: true
            Layout.fillHeight: true

            ProfileHeroesTableHeader {
                id: header

                objectName: "header"
                width: main_column.width
            }

            OrderedListView {
                id: rows_view

                objectName: "rows"
                y: 32
                width: Math.max(main_column.width, 50)
                height: Math.max(main_column.height - 32, 50)
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                flickableDirection: Flickable.VerticalFlick
                model: PlayerState.hero_stats_rows

                Connections {
                    target: PlayerState

                    function onSort_hero_stats() {
                        rows_view.order_asked()
                    }

                    function onHero_stats_rows_changed() {
                        rows_view.rows_written()
                    }
                }

                delegate: ProfileHeroRowView {
                    required property var model

                    width: ListView.view.width
                    hero_id: model.id ?? ""
                    name: model.name ?? ""
                    icon: model.icon ?? ""
                    matches: model.matches ?? ""
                    win_rate: model.win_rate ?? ""
                    kda: model.kda ?? ""
                    average_kda: model.average_kda ?? ""
                    win_ratio: model.win_ratio ?? 0.5
                    onClicked: PlayerState.open_player_hero(hero_id)
                }
            }
        }

        Item {
            Layout.minimumWidth: 6
            Layout.preferredWidth: 6
            Layout.maximumWidth: 6
            Layout.fillHeight: true

            SlimScrollThumb {
                objectName: "scroll_thumb"
                height: table.height
                flickable: rows_view
            }
        }
    }
}

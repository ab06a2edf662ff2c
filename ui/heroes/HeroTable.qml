import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// The game-wide heroes: the sortable titles over rows that scroll inside the
// table's height, in the order the application wrote them, with the slim
// thumb in its own 6 px column at the right.
Item {
    id: table

    readonly property real minimum_width: Math.max(header.minimum_width, 50) + 10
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

            HeroTableHeader {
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
                model: HeroesState.hero_list_rows

                Connections {
                    target: HeroesState

                    function onSort_hero_rows() {
                        rows_view.order_asked()
                    }

                    function onHero_search_edited() {
                        rows_view.order_asked()
                    }

                    function onMeta_filter_changed() {
                        rows_view.order_asked()
                    }

                    function onHero_list_rows_changed() {
                        rows_view.rows_written()
                    }
                }

                // Back on the page (Escape, or its entry clicked again) empties the search.
                Connections {
                    target: Navigation

                    function onBack_requested(page) {
                        if (page === Navigation.current_page)
                            rows_view.order_asked()
                    }
                }

                delegate: HeroTableRow {
                    required property var model

                    width: ListView.view.width
                    hero_id: model.id ?? ""
                    name: model.name ?? ""
                    icon: model.icon ?? ""
                    win_rate: model.win_rate ?? ""
                    pick_rate: model.pick_rate ?? ""
                    ban_rate: model.ban_rate ?? ""
                    matches: model.matches ?? ""
                    win_ratio: model.win_ratio ?? 0.5
                    pick_ratio: model.pick_ratio ?? 0
                    onClicked: HeroesState.open_hero(hero_id)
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

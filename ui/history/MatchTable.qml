import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// The history's table: a fixed header of eight titles over the rows of
// PlayerState.history_rows, in the application's order (it does not sort).
// Only the rows in view exist; the slim thumb at the right follows them.
Item {
    id: table

    readonly property real content_width: Math.max(table.width - 10, 50)

    implicitHeight: 82

    component FixedTitle: ColumnTitle {
        property real cell_width: 0

        Layout.minimumWidth: cell_width
        Layout.preferredWidth: cell_width
        Layout.maximumWidth: cell_width
        Layout.fillHeight: true
    }

    Item {
        id: header

        objectName: "header"
        width: table.content_width
        height: 32

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 16

            ColumnTitle {
                objectName: "hero_title"
                Layout.fillWidth: true
                Layout.fillHeight: true
                text: Labels.pick("HÉROS", "HERO")
            }
            FixedTitle { cell_width: 84; text: Labels.pick("FILE", "QUEUE") }
            FixedTitle { cell_width: 116; text: Labels.pick("RÉSULTAT", "RESULT") }
            FixedTitle { cell_width: 116; text: "K / D / A"; align_end: true }
            FixedTitle { cell_width: 56; text: "KDA"; align_end: true }
            FixedTitle { cell_width: 84; text: Labels.pick("ÂMES", "SOULS"); align_end: true }
            FixedTitle { cell_width: 56; text: Labels.pick("DURÉE", "LENGTH"); align_end: true }
            FixedTitle { cell_width: 116; text: "DATE"; align_end: true }
        }

        Rectangle {
            objectName: "header_rule"
            y: 30
            width: header.width
            height: 2
            color: ThemeColors.text
        }
    }

    OrderedListView {
        id: rows

        objectName: "rows"
        y: 32
        width: table.content_width
        height: Math.max(table.height - 32, 50)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: PlayerState.history_rows
        reuseItems: false

        Connections {
            target: PlayerState

            function onHistory_filters_changed() {
                rows.order_asked()
            }

            function onHistory_rows_changed() {
                rows.rows_written()
            }
        }

        // Back on the page (Escape, or its entry clicked again) clears the filters.
        Connections {
            target: Navigation

            function onBack_requested(page) {
                if (page === Navigation.current_page)
                    rows.order_asked()
            }
        }

        delegate: MatchRow {
            required property var model

            width: ListView.view.width
            row_data: model
        }
    }

    SlimScrollThumb {
        objectName: "thumb"
        x: table.content_width + 4
        height: table.height
        flickable: rows
    }
}

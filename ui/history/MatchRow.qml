import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// One match of the history, 44 px high, in the columns of the table's
// header. A click anywhere on it opens the match. `row_data` is a
// MatchRowData row; every figure comes written by the application.
Item {
    id: row

    property var row_data: null

    signal clicked()

    readonly property bool won: row_data ? row_data.won === true : false

    implicitHeight: 44
    height: 44

    onClicked: {
        if (row_data)
            PlayerState.open_match(row_data.match_id_text)
    }

    component FixedCell: Item {
        property real cell_width: 0

        Layout.minimumWidth: cell_width
        Layout.preferredWidth: cell_width
        Layout.maximumWidth: cell_width
        Layout.fillHeight: true
    }

    Rectangle {
        objectName: "tint"
        anchors.fill: parent
        color: touch.pressed ? ThemeColors.fill_strong : touch.containsMouse ? ThemeColors.fill_soft : "transparent"

        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Linear } }
    }

    Rectangle {
        objectName: "edge_bar"
        width: 4
        height: 44
        color: row.won ? ThemeColors.win : ThemeColors.loss
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 16

        RowLayout {
            objectName: "hero_cell"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 28 + 12 + 12
            spacing: 12

            HeroPortrait {
                objectName: "hero_icon"
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                Layout.alignment: Qt.AlignVCenter
                image: row.row_data && row.row_data.has_hero_icon ? row.row_data.hero_icon : ""
            }

            StrongLabel {
                objectName: "hero_name"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumWidth: 12
                text: Labels.hero_name_or_unknown(row.row_data ? row.row_data.hero_name : "")
            }
        }

        FixedCell {
            cell_width: 84

            BodyText {
                objectName: "queue"
                anchors.fill: parent
                text: Labels.queue_label(row.row_data ? row.row_data.queue : 4)
            }
        }

        FixedCell {
            cell_width: 116

            MatchResultBadge {
                objectName: "result"
                x: 0
                y: 12
                won: row.won
            }
        }

        FixedCell {
            cell_width: 116

            NumberText {
                objectName: "kda_line"
                anchors.fill: parent
                text: row.row_data ? row.row_data.kda_line : ""
            }
        }

        FixedCell {
            cell_width: 56

            NumberText {
                objectName: "kda_ratio"
                anchors.fill: parent
                text: row.row_data ? row.row_data.kda_text : ""
                color: ThemeColors.text_muted
            }
        }

        FixedCell {
            cell_width: 84

            NumberText {
                objectName: "souls"
                anchors.fill: parent
                text: row.row_data ? row.row_data.souls_text : ""
            }
        }

        FixedCell {
            cell_width: 56

            NumberText {
                objectName: "duration"
                anchors.fill: parent
                text: row.row_data ? row.row_data.duration_text : ""
                color: ThemeColors.text_muted
            }
        }

        FixedCell {
            cell_width: 116

            TextLabel {
                id: date

                objectName: "date"
                anchors.fill: parent
                horizontalAlignment: Text.AlignRight
                text: row.row_data ? Labels.relative_time(row.row_data.started_ago_count, row.row_data.started_ago_unit) : ""
                Accessible.role: Accessible.StaticText
                Accessible.name: date.text
            }
        }
    }

    Rectangle {
        objectName: "divider"
        y: 43
        width: row.width
        height: 1
        color: ThemeColors.divider
    }

    MouseArea {
        id: touch

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.clicked()
    }
}

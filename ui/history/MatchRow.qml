import QtQuick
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

    // The columns after the hero's, as the table's header has them: 84, 116,
    // 116, 56, 84, 56 and 116 px wide, 16 px apart, 12 px in from each side;
    // the hero's column takes what is left (at least its picture, its gap
    // and 12 px of name). Written as plain sums, so that no cell's binding
    // calls a function: a history shows a screenful of rows at once.
    readonly property real hero_cell_width: Math.max(width - 764, 28 + 12 + 12)
    readonly property real cells_x: 12 + hero_cell_width + 16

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

    Item {
        objectName: "hero_cell"
        x: 12
        width: row.hero_cell_width
        height: 44

        HeroPortrait {
            objectName: "hero_icon"
            y: 8
            width: 28
            height: 28
            image: row.row_data && row.row_data.has_hero_icon ? row.row_data.hero_icon : ""
        }

        StrongLabel {
            objectName: "hero_name"
            x: 28 + 12
            width: Math.max(row.hero_cell_width - 28 - 12, 12)
            height: 44
            text: Labels.hero_name_or_unknown(row.row_data ? row.row_data.hero_name : "")
        }
    }

    BodyText {
        objectName: "queue"
        x: row.cells_x
        width: 84
        height: 44
        text: Labels.queue_label(row.row_data ? row.row_data.queue : 4)
    }

    // The badge keeps its own width inside its column.
    Item {
        x: row.cells_x + 100
        width: 116
        height: 44

        MatchResultBadge {
            objectName: "result"
            x: 0
            y: 12
            won: row.won
        }
    }

    NumberText {
        objectName: "kda_line"
        x: row.cells_x + 232
        width: 116
        height: 44
        text: row.row_data ? row.row_data.kda_line : ""
    }

    NumberText {
        objectName: "kda_ratio"
        x: row.cells_x + 364
        width: 56
        height: 44
        text: row.row_data ? row.row_data.kda_text : ""
        color: ThemeColors.text_muted
    }

    NumberText {
        objectName: "souls"
        x: row.cells_x + 436
        width: 84
        height: 44
        text: row.row_data ? row.row_data.souls_text : ""
    }

    NumberText {
        objectName: "duration"
        x: row.cells_x + 536
        width: 56
        height: 44
        text: row.row_data ? row.row_data.duration_text : ""
        color: ThemeColors.text_muted
    }

    TextLabel {
        id: date

        objectName: "date"
        x: row.cells_x + 608
        width: 116
        height: 44
        horizontalAlignment: Text.AlignRight
        text: row.row_data ? Labels.relative_time(row.row_data.started_ago_count, row.row_data.started_ago_unit) : ""
        Accessible.role: Accessible.StaticText
        Accessible.name: date.text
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

import QtQuick
import Zendrift.Common

// One relation of the open hero: its heading, then one row per other hero,
// or a note when the bracket holds too few matches for any.
Item {
    id: column

    property string heading: ""
    property var rows: null

    readonly property int row_count: counter.count

    implicitHeight: stack.implicitHeight

    ModelRowCount {
        id: counter

        model: column.rows
    }

    Column {
        id: stack

        width: column.width
        spacing: 4

        HeadingLabel {
            objectName: "heading"
            width: stack.width
            text: column.heading
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Repeater {
            objectName: "rows"
            model: column.rows

            MatchupRow {
                required property var model

                // The stack; none while the repeater lets the row go.
                width: parent ? parent.width : 0
                hero_id: model.hero_id_text ?? ""
                name: model.name ?? ""
                icon: model.icon ?? ""
                win_rate: model.win_rate_text ?? ""
                win_ratio: model.win_fraction ?? 0.5
            }
        }

        Loader {
            objectName: "note_slot"
            width: stack.width
            active: column.row_count === 0
            visible: active
            sourceComponent: TextLabel {
                objectName: "note"
                font.pixelSize: 11
                font.weight: 500
                color: ThemeColors.text_muted
                wrapMode: Text.WordWrap
                text: Labels.pick("Pas assez de matchs dans cette tranche.", "Not enough matches in this bracket.")
            }
        }
    }
}

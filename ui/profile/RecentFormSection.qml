import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The latest counted results, newest at the left: a filled bar for a win,
// a hollow one for a loss, between a heading and a note.
Item {
    id: section

    readonly property int mark_count: PlayerState.recent_form ? PlayerState.recent_form.rowCount() : 0
    readonly property real strip_width: mark_count > 0 ? 8 * mark_count + 4 * (mark_count - 1) : 0
    readonly property real preferred_width: Math.max(Math.ceil(heading.implicitWidth), strip_width, Math.ceil(note.implicitWidth))
    readonly property real stacked_height: heading.height + 8 + 44 + 8 + note.height

    implicitWidth: preferred_width
    implicitHeight: stacked_height

    HeadingLabel {
        id: heading

        objectName: "heading"
        width: section.width
        height: implicitHeight
        text: Labels.pick("FORME RÉCENTE", "RECENT FORM")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Row {
        id: strip

        objectName: "strip"
        y: heading.height + 8
        width: section.width
        height: 44
        spacing: 4

        Repeater {
            objectName: "marks"
            model: PlayerState.recent_form

            Item {
                required property var model

                readonly property bool win: model.won === true

                objectName: "mark"
                width: 8
                height: 44

                Rectangle {
                    objectName: "bar"
                    y: 10
                    width: 8
                    height: 24
                    radius: 3
                    border.width: 1
                    border.color: parent.win ? ThemeColors.win : ThemeColors.loss
                    color: parent.win ? ThemeColors.win : "transparent"
                }
            }
        }
    }

    TextLabel {
        id: note

        objectName: "note"
        y: heading.height + 8 + 44 + 8
        width: section.width
        height: implicitHeight
        text: Labels.pick("du plus récent au plus ancien", "most recent first")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}

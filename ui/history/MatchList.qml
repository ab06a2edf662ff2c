import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// The framed list of the history: a count line across the frame's top edge
// (the matches the filters keep, then the player and every stored match)
// above the match table.
Item {
    id: list

    readonly property string count_text: Labels.fill(Labels.pick("{} · {} ENREGISTRÉS", "{} · {} ON RECORD"),
                                                      Labels.player_name_or_fallback(PlayerState.current_profile.name,
                                                                                     PlayerState.current_profile.account_text),
                                                      PlayerState.history_total_count_text)
    readonly property string count_word: PlayerState.history_shown_count === 1 ? "MATCH" : Labels.pick("MATCHS", "MATCHES")

    implicitHeight: 82 + 64
    Layout.minimumHeight: 82 + 64

    Rectangle {
        objectName: "frame"
        y: 14
        width: list.width
        height: Math.max(list.height - 14, 0)
        radius: 3
        color: "transparent"
        border.width: 1
        border.color: ThemeColors.text_dim
    }

    DottedFrame {
        objectName: "dotted_frame"
        x: 3
        y: 17
        width: Math.max(list.width - 6, 0)
        height: Math.max(list.height - 20, 0)
        colour: ThemeColors.text_dim
    }

    RowLayout {
        objectName: "count_row"
        x: 12
        width: Math.max(list.width - 24, 0)
        height: 36
        spacing: 8

        NotchedLabel {
            objectName: "count_tag"
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: implicitWidth
            Layout.minimumWidth: implicitWidth
            Layout.preferredHeight: 28
            text: PlayerState.history_shown_count_text
        }

        TitleLabel {
            objectName: "count_word"
            Layout.alignment: Qt.AlignBottom
            Layout.preferredWidth: Math.ceil(implicitWidth)
            text: list.count_word
        }

        HeadingLabel {
            id: count_line

            objectName: "count_line"
            Layout.alignment: Qt.AlignBottom
            Layout.fillWidth: true
            Layout.maximumWidth: Math.ceil(implicitWidth)
            Layout.minimumWidth: 12
            text: list.count_text
            Accessible.role: Accessible.StaticText
            Accessible.name: count_line.text
        }

        // Packs the cells against the left end.
        Item {
            Layout.fillWidth: true
        }
    }

    MatchTable {
        objectName: "match_table"
        x: 16
        y: 48
        width: Math.max(list.width - 32, 0)
        height: Math.max(list.height - 64, 82)
    }
}

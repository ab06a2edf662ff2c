import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// The loaded heroes: a titled frame whose heading band straddles its top
// edge (the count of shown heroes, the title and the caption), around the
// heroes table, which gets all the height the frame leaves.
Item {
    id: panel

    readonly property int shown_count: row_count.count
    readonly property string count_text: String(shown_count)
    readonly property string title_text: shown_count === 1 ? Labels.pick("HÉROS CLASSÉ", "HERO RANKED")
                                                           : Labels.pick("HÉROS CLASSÉS", "HEROES RANKED")
    readonly property string caption_text: Labels.pick("MATCHS CLASSÉS ET STANDARD", "RANKED AND STANDARD MATCHES")
    readonly property real minimum_height: table.minimum_height + 64
    readonly property real minimum_width: table.minimum_width + 32

    implicitHeight: minimum_height

    ModelRowCount {
        id: row_count

        model: HeroesState.hero_list_rows
    }

    Rectangle {
        objectName: "frame"
        y: 14
        width: panel.width
        height: Math.max(panel.height - 14, 0)
        radius: 3
        color: "transparent"
        border.width: 1
        border.color: ThemeColors.text_dim
    }

    DottedFrame {
        objectName: "dotted_frame"
        x: 3
        y: 17
        width: Math.max(panel.width - 6, 0)
        height: Math.max(panel.height - 20, 0)
        colour: ThemeColors.text_dim
    }

    RowLayout {
        objectName: "heading_band"
        x: 12
        width: Math.max(panel.width - 24, 0)
        height: 36
        spacing: 8

        Loader {
            id: count_chip_slot

            objectName: "count_chip_slot"
            active: panel.count_text !== ""
            visible: active
            Layout.alignment: Qt.AlignTop
            Layout.minimumWidth: item ? (item as NotchedLabel).implicitWidth : 0
            Layout.preferredWidth: item ? (item as NotchedLabel).implicitWidth : 0
            Layout.maximumWidth: item ? (item as NotchedLabel).implicitWidth : 0
            Layout.preferredHeight: 28
            sourceComponent: NotchedLabel {
                objectName: "count_chip"
            }

            // Set from here: the QML tools type no id of this file inside a loaded component.
            Binding { target: count_chip_slot.item; property: "text"; value: panel.count_text }
        }

        TitleLabel {
            id: title

            objectName: "title"
            Layout.alignment: Qt.AlignBottom
            Layout.minimumWidth: Math.min(Math.ceil(implicitWidth), Math.ceil(title_ellipsis.advanceWidth))
            Layout.preferredWidth: Math.ceil(implicitWidth)
            Layout.preferredHeight: implicitHeight
            text: panel.title_text
            Accessible.role: Accessible.StaticText
            Accessible.name: text

            TextMetrics {
                id: title_ellipsis

                font: title.font
                text: "\u2026"
            }
        }

        Loader {
            id: caption_slot

            objectName: "caption_slot"
            active: panel.caption_text !== ""
            visible: active
            Layout.alignment: Qt.AlignBottom
            Layout.minimumWidth: 0
            Layout.preferredWidth: item ? Math.ceil((item as HeadingLabel).implicitWidth) : 0
            Layout.preferredHeight: item ? (item as HeadingLabel).implicitHeight : 0
            sourceComponent: HeadingLabel {
                objectName: "caption"
            }

            Binding { target: caption_slot.item; property: "text"; value: panel.caption_text }
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: 0
        }
    }

    HeroTable {
        id: table

        objectName: "heroes_table"
        x: 16
        y: 48
        width: Math.max(panel.width - 32, 0)
        height: Math.max(panel.height - 64, minimum_height)
    }
}

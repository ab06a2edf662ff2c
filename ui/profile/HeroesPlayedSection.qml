import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// The heroes the shown player played: a titled frame whose heading band
// straddles its top edge (the count, the title and a hint), around the
// per-hero table, which gets all the height the frame leaves.
Item {
    id: section

    readonly property real minimum_height: table.minimum_height + 64
    readonly property real minimum_width: table.minimum_width + 32

    implicitHeight: minimum_height

    Rectangle {
        objectName: "frame"
        y: 14
        width: section.width
        height: Math.max(section.height - 14, 0)
        radius: 3
        color: "transparent"
        border.width: 1
        border.color: ThemeColors.text_dim
    }

    DottedFrame {
        objectName: "dotted_frame"
        x: 3
        y: 17
        width: Math.max(section.width - 6, 0)
        height: Math.max(section.height - 20, 0)
        colour: ThemeColors.text_dim
    }

    RowLayout {
        objectName: "heading_band"
        x: 12
        width: Math.max(section.width - 24, 0)
        height: 36
        spacing: 8

        Loader {
            objectName: "count_chip_slot"
            active: PlayerState.heroes_played_text !== ""
            visible: active
            Layout.alignment: Qt.AlignTop
            Layout.minimumWidth: item ? (item as NotchedLabel).implicitWidth : 0
            Layout.preferredWidth: item ? (item as NotchedLabel).implicitWidth : 0
            Layout.maximumWidth: item ? (item as NotchedLabel).implicitWidth : 0
            Layout.preferredHeight: 28
            sourceComponent: NotchedLabel {
                objectName: "count_chip"
                text: PlayerState.heroes_played_text
            }
        }

        TitleLabel {
            id: title

            objectName: "title"
            Layout.alignment: Qt.AlignBottom
            Layout.minimumWidth: Math.min(Math.ceil(implicitWidth), Math.ceil(title_ellipsis.advanceWidth))
            Layout.preferredWidth: Math.ceil(implicitWidth)
            Layout.preferredHeight: implicitHeight
            text: Labels.pick("HÉROS JOUÉS", "HEROES PLAYED")

            TextMetrics {
                id: title_ellipsis

                font: title.font
                text: "\u2026"
            }
        }

        HeadingLabel {
            id: hint

            objectName: "hint"
            Layout.alignment: Qt.AlignBottom
            Layout.minimumWidth: Math.min(Math.ceil(implicitWidth), Math.ceil(hint_ellipsis.advanceWidth))
            Layout.preferredWidth: Math.ceil(implicitWidth)
            Layout.preferredHeight: implicitHeight
            text: Labels.pick("CLIQUE SUR UN HÉROS POUR SES OBJETS ET SES BUILDS", "CLICK A HERO FOR ITS ITEMS AND BUILDS")
            Accessible.role: Accessible.StaticText
            Accessible.name: text

            TextMetrics {
                id: hint_ellipsis

                font: hint.font
                text: "\u2026"
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: 0
        }
    }

    ProfileHeroesTable {
        id: table

        objectName: "heroes_table"
        x: 16
        y: 48
        width: Math.max(section.width - 32, 0)
        height: Math.max(section.height - 64, minimum_height)
    }
}

import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// The five sortable column titles over the heroes rows, on the rows' grid
// so each title stands over its figures, and a 2 px rule along the bottom.
Item {
    id: header

    readonly property real minimum_width: hero_cell.minimum_width + 672

    height: 32
    implicitHeight: 32

    RowLayout {
        x: 12
        width: Math.max(header.width - 24, 0)
        height: 32
        spacing: 16

        HeroSortCell {
            id: hero_cell

            objectName: "hero_title"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: minimum_width
            Layout.preferredWidth: preferred_width
            column: 0
            title: Labels.pick("HÉROS", "HERO")
        }

        Repeater {
            model: [
                { name: "win_rate_title", column: 1, width: 192, fr: "VICTOIRES", en: "WIN RATE" },
                { name: "pick_rate_title", column: 2, width: 192, fr: "SÉLECTION", en: "PICKS" },
                { name: "ban_rate_title", column: 3, width: 84, fr: "BANS", en: "BANS" },
                { name: "matches_title", column: 4, width: 116, fr: "MATCHS", en: "MATCHES" },
            ]

            HeroSortCell {
                required property var modelData

                objectName: modelData.name
                Layout.fillHeight: true
                Layout.minimumWidth: modelData.width
                Layout.preferredWidth: modelData.width
                Layout.maximumWidth: modelData.width
                column: modelData.column
                align_end: true
                title: Labels.pick(modelData.fr, modelData.en)
            }
        }
    }

    Rectangle {
        objectName: "rule"
        y: 30
        width: header.width
        height: 2
        color: ThemeColors.text
    }
}

import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// The five column titles over the per-hero rows, with the same widths,
// spacing and end paddings as the rows so the figures sit under their
// titles, and a 2 px rule along the bottom.
Item {
    id: header

    readonly property real minimum_width: hero_cell.minimum_width + 592

    height: 32
    implicitHeight: 32

    RowLayout {
        x: 12
        width: Math.max(header.width - 24, 0)
        height: 32
        spacing: 16

        ProfileHeroSortCell {
            id: hero_cell

            objectName: "hero_title"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: minimum_width
            Layout.preferredWidth: preferred_width
            column: 0
            title: Labels.pick("HÉROS", "HERO")
        }

        ProfileHeroSortCell {
            objectName: "matches_title"
            Layout.fillHeight: true
            Layout.minimumWidth: 84
            Layout.preferredWidth: 84
            Layout.maximumWidth: 84
            column: 1
            align_end: true
            title: Labels.pick("MATCHS", "MATCHES")
        }

        ProfileHeroSortCell {
            objectName: "win_rate_title"
            Layout.fillHeight: true
            Layout.minimumWidth: 168
            Layout.preferredWidth: 168
            Layout.maximumWidth: 168
            column: 2
            align_end: true
            title: Labels.pick("VICTOIRES", "WIN RATE")
        }

        ProfileHeroSortCell {
            objectName: "kda_title"
            Layout.fillHeight: true
            Layout.minimumWidth: 84
            Layout.preferredWidth: 84
            Layout.maximumWidth: 84
            column: 3
            align_end: true
            title: "KDA"
        }

        ColumnTitle {
            objectName: "average_kda_title"
            Layout.fillHeight: true
            Layout.minimumWidth: 168
            Layout.preferredWidth: 168
            Layout.maximumWidth: 168
            align_end: true
            text: Labels.pick("K / D / A MOYENS", "AVERAGE K / D / A")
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

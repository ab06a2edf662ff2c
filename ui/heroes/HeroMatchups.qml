import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// The open hero against and beside the others: a titled frame around three
// relation columns split by dotted rules, its height that of the tallest.
Item {
    id: card

    readonly property string title: Labels.pick("FACE À FACE", "HEAD TO HEAD")
    readonly property string caption: Labels.fill(Labels.pick("TAUX DE VICTOIRE DU HÉROS · {} MATCHS MINIMUM",
                                                              "WIN RATE OF THE HERO · {} MATCHES AT LEAST"),
                                                  String(HeroesState.hero_min_matches))
    readonly property real row_height: Math.max(strong.implicitHeight, weak.implicitHeight, best.implicitHeight, 6)

    implicitHeight: row_height + 64

    Rectangle {
        objectName: "frame"
        y: 14
        width: card.width
        height: Math.max(card.height - 14, 0)
        radius: 3
        color: "transparent"
        border.width: 1
        border.color: ThemeColors.text_dim
    }

    DottedFrame {
        objectName: "dotted_frame"
        x: 3
        y: 17
        width: Math.max(card.width - 6, 0)
        height: Math.max(card.height - 20, 0)
        colour: ThemeColors.text_dim
    }

    RowLayout {
        objectName: "heading_band"
        x: 12
        width: Math.max(card.width - 24, 0)
        height: 36
        spacing: 8

        TitleLabel {
            objectName: "title"
            Layout.alignment: Qt.AlignBottom
            Layout.preferredWidth: Math.ceil(implicitWidth)
            text: card.title
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        HeadingLabel {
            objectName: "caption"
            Layout.alignment: Qt.AlignBottom
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            text: card.caption
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    RowLayout {
        objectName: "columns_row"
        x: 16
        y: 48
        width: Math.max(card.width - 32, 0)
        height: card.row_height
        spacing: 16

        MatchupColumn {
            id: strong

            objectName: "strong_against"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            heading: Labels.pick("FORT CONTRE", "STRONG AGAINST")
            rows: HeroesState.strong_against_rows
        }

        VerticalDottedRule {
            Layout.fillHeight: true
            Layout.preferredWidth: 2
            Layout.maximumWidth: 2
        }

        MatchupColumn {
            id: weak

            objectName: "weak_against"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            heading: Labels.pick("FAIBLE CONTRE", "WEAK AGAINST")
            rows: HeroesState.weak_against_rows
        }

        VerticalDottedRule {
            Layout.fillHeight: true
            Layout.preferredWidth: 2
            Layout.maximumWidth: 2
        }

        MatchupColumn {
            id: best

            objectName: "best_with"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            heading: Labels.pick("BON AVEC", "GOOD WITH")
            rows: HeroesState.best_with_rows
        }
    }
}

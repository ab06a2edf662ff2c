import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The first block of the About page: the emblem beside the product name and
// the tagline with the running version, on a dark card that looks the same
// in both appearances.
Item {
    id: card

    // The name and the tagline are elided, so each can shrink to an ellipsis.
    readonly property real text_minimum_width: Math.max(
        Math.min(Math.ceil(product_name.implicitWidth), Math.ceil(name_ellipsis.advanceWidth)),
        Math.min(Math.ceil(tagline.implicitWidth), Math.ceil(tagline_ellipsis.advanceWidth)))
    readonly property real text_preferred_width: Math.max(Math.ceil(product_name.implicitWidth),
                                                          Math.ceil(tagline.implicitWidth))
    readonly property real text_height: product_name.implicitHeight + 4 + tagline.implicitHeight

    // 24 of padding on each side, the 72 px emblem and 24 between it and
    // the texts.
    readonly property real minimum_width: text_minimum_width + 144
    readonly property real minimum_height: Math.max(text_height, 72) + 48

    implicitWidth: text_preferred_width + 144
    implicitHeight: Math.max(text_height, 72) + 48

    TextMetrics {
        id: name_ellipsis

        font: product_name.font
        text: "\u2026"
    }

    TextMetrics {
        id: tagline_ellipsis

        font: tagline.font
        text: "\u2026"
    }

    Rectangle {
        objectName: "background"
        width: card.width
        height: card.height
        radius: 3
        border.width: 0
        color: ThemeColors.base_dark
    }

    DottedFrame {
        objectName: "dotted_frame"
        x: 3
        y: 3
        width: Math.max(card.width - 6, 0)
        height: Math.max(card.height - 6, 0)
        colour: ThemeColors.border_bright
    }

    Item {
        id: logo_cell

        objectName: "logo_cell"
        x: 24
        y: 24
        width: 72
        height: Math.max(card.height - 48, 0)

        // The emblem keeps its own white: unlike the sidebar's, it takes no tint.
        Image {
            objectName: "logo"
            x: 0
            y: Math.max(card.height - 48 - 72, 0) / 2
            width: 72
            height: 72
            sourceSize.width: 72
            sourceSize.height: 72
            fillMode: Image.PreserveAspectFit
            source: "qrc:/qt/qml/Zendrift/Common/icons/logo_mark.svg"
            Accessible.role: Accessible.Graphic
            Accessible.name: ""
        }
    }

    Item {
        id: text_column

        objectName: "text_column"
        x: 24 + 72 + 24
        y: 24
        // Its preferred width while the card has room, shrinking towards
        // its minimum when it has not.
        width: Math.max(card.text_minimum_width, Math.min(card.text_preferred_width, card.width - 144))
        height: Math.max(card.height - 48, 0)

        Text {
            id: product_name

            objectName: "product_name"
            y: (text_column.height - card.text_height) / 2
            width: text_column.width
            height: implicitHeight
            text: "ZENDRIFT"
            textFormat: Text.PlainText
            font.family: "Jost"
            font.pixelSize: 24
            font.weight: 800
            font.letterSpacing: 2.4
            color: ThemeColors.text_bright
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: product_name.text
        }

        HeadingLabel {
            id: tagline

            objectName: "tagline"
            y: product_name.y + product_name.height + 4
            width: text_column.width
            height: implicitHeight
            text: Labels.fill(Labels.pick("COMPAGNON DE STATISTIQUES POUR DEADLOCK · VERSION {}",
                                          "STATISTICS COMPANION FOR DEADLOCK · VERSION {}"), AppInfo.version)
            color: PageAccent.accent
            Accessible.role: Accessible.StaticText
            Accessible.name: tagline.text
        }
    }
}

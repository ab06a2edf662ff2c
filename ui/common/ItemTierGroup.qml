import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import "tier_layout.js" as TierLayout

// One tier of bought items in a frame: the cost of its first item, "PALIER
// n" and, from tier 4, "POUR EXPERTS" on a dark panel; then its items side
// by side.
Item {
    id: group

    // The tier row (its roles: price_text, tier, for_experts, items), or
    // null: a row that cannot be read shows as an empty tier 0.
    property var row: null
    property bool show_matches: false

    readonly property string price_text: row && row.price_text !== undefined ? String(row.price_text) : ""
    readonly property int tier: row && !isNaN(Number(row.tier)) ? Number(row.tier) : 0
    readonly property bool expert: !!(row && row.for_experts)
    readonly property var items: row && row.items ? row.items : null
    // A tier row's items never change: a new list comes as a new row.
    readonly property int card_count: items ? items.rowCount() : 0

    readonly property string title: Labels.fill(Labels.pick("PALIER {}", "TIER {}"), tier)
    readonly property string experts_text: expert ? Labels.pick("POUR EXPERTS", "FOR EXPERTS") : ""

    implicitWidth: TierLayout.group_width(card_count)
    implicitHeight: cards.implicitHeight + TierLayout.height_without_cards
    Layout.minimumWidth: TierLayout.minimum_width
    Layout.minimumHeight: implicitHeight
    Layout.preferredHeight: implicitHeight

    Rectangle {
        objectName: "frame"
        x: 0
        y: 14
        width: Math.max(group.width, 0)
        height: Math.max(group.height - 14, 0)
        radius: 3
        border.width: 1
        color: group.expert ? ThemeColors.base_dark : "transparent"
        border.color: group.expert ? ThemeColors.base_dark : ThemeColors.text_dim
    }

    DottedFrame {
        objectName: "dotted_frame"
        x: 3
        y: 17
        width: Math.max(group.width - 6, 0)
        height: Math.max(group.height - 20, 0)
        colour: group.expert ? ThemeColors.border_bright : ThemeColors.text_dim
    }

    RowLayout {
        objectName: "header_row"
        x: 12
        y: 0
        width: Math.max(group.width - 24, 0)
        height: 36
        spacing: 8

        Loader {
            id: cost_slot

            objectName: "cost_slot"
            active: group.price_text !== ""
            visible: active
            Layout.fillHeight: true
            Layout.minimumWidth: item ? (item as TierCostHeading).Layout.minimumWidth : 0
            Layout.preferredWidth: item ? (item as TierCostHeading).implicitWidth : 0
            sourceComponent: TierCostHeading {
                objectName: "cost_heading"
            }

            // Set from here: the QML tools type no id of this file inside a loaded component.
            Binding { target: cost_slot.item; property: "cost_text"; value: group.price_text }
        }

        TitleLabel {
            id: title_label

            objectName: "title"
            Layout.alignment: Qt.AlignBottom
            Layout.minimumWidth: Math.min(implicitWidth, title_ellipsis.advanceWidth)
            Layout.preferredWidth: implicitWidth
            text: group.title
            color: group.expert ? ThemeColors.text_bright : ThemeColors.text

            TextMetrics {
                id: title_ellipsis

                font: title_label.font
                text: "\u2026"
            }
        }

        Loader {
            id: caption_slot

            objectName: "caption_slot"
            active: group.experts_text !== ""
            visible: active
            Layout.fillHeight: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: item ? (item as ExpertsCaption).implicitWidth : 0
            sourceComponent: ExpertsCaption {
                objectName: "experts_caption"
            }

            Binding { target: caption_slot.item; property: "text"; value: group.experts_text }
        }

        // Packs the cells at the start of the row.
        Item {
            Layout.fillWidth: true
        }
    }

    ItemTierCards {
        id: cards

        objectName: "cards"
        x: 16
        y: 48
        width: Math.max(group.width - 32, implicitWidth)
        height: implicitHeight
        items: group.items
        expert: group.expert
        show_matches: group.show_matches
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import "tier_layout.js" as TierLayout

// The bought items: a sentence saying what the cards show, then one framed
// group per tier, 16 px apart. The player-hero page and the hero page give
// their own sentence, tiers and counting.
//
// Only the first `made_at_once` groups are made with the list; the others,
// below the window's fold when the page opens, are made once its first
// frame is drawn. Until then each keeps the place its group will take: the
// width its cards ask for and the height of a made group.
ColumnLayout {
    id: list

    property string explanation: ""
    property var tiers: null
    // The cards give the matches the item was bought in, not its purchase share.
    property bool show_matches: false
    property int made_at_once: 1

    // A made group with cards, whose height the groups still to make take.
    property Item measured_group: null

    spacing: 16

    FirstFrameWatch {
        id: first_frame

        visible: false
    }

    TextLabel {
        objectName: "explanation"
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        wrapMode: Text.WordWrap
        elide: Text.ElideNone
        clip: true
        text: list.explanation
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Repeater {
        model: list.tiers

        Item {
            id: tier_slot

            required property var model
            required property int index

            property ItemTierGroup group: null
            readonly property int card_count: model && model.items ? model.items.rowCount() : 0

            objectName: "tier_slot"
            Layout.fillWidth: true
            Layout.minimumWidth: TierLayout.minimum_width
            Layout.minimumHeight: implicitHeight
            Layout.preferredHeight: implicitHeight
            implicitWidth: TierLayout.group_width(card_count)
            implicitHeight: group ? group.implicitHeight
                                  : card_count > 0 && list.measured_group ? list.measured_group.implicitHeight
                                                                          : TierLayout.height_without_cards

            // One group or none: a loader cannot make this file's bound components.
            Repeater {
                model: tier_slot.index < list.made_at_once || first_frame.drawn ? 1 : 0
                onItemAdded: (index, item) => {
                    tier_slot.group = item as ItemTierGroup
                    if (tier_slot.card_count > 0 && !list.measured_group)
                        list.measured_group = item
                }
                onItemRemoved: tier_slot.group = null

                ItemTierGroup {
                    objectName: "tier_group"
                    width: tier_slot.width
                    height: tier_slot.height
                    row: tier_slot.model
                    show_matches: list.show_matches
                }
            }
        }
    }
}

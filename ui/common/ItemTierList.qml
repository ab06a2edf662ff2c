pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// The bought items: a sentence saying what the cards show, then one framed
// group per tier, 16 px apart. The player-hero page and the hero page give
// their own sentence, tiers and counting.
ColumnLayout {
    id: list

    property string explanation: ""
    property var tiers: null
    // The cards give the matches the item was bought in, not its purchase share.
    property bool show_matches: false

    spacing: 16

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

        ItemTierGroup {
            required property var model

            objectName: "tier_group"
            Layout.fillWidth: true
            row: model
            show_matches: list.show_matches
        }
    }
}

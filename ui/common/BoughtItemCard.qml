import QtQuick
import Zendrift.Common

// One item of a tier group: its tile, its win rate, and either the matches
// the player bought it in (player-hero page) or how often it is bought
// (hero page). On an expert group's dark panel it takes the panel's colours.
Item {
    id: card

    // The row of the tier's items (its roles: icon, name, matches_text,
    // matches, pick_rate_text, win_rate_text, win_fraction, slot), or null.
    property var item: null
    property bool expert: false
    property bool show_matches: false

    readonly property real win_fraction: number_of("win_fraction")

    function text_of(role) {
        const value = item ? item[role] : undefined
        return value === undefined || value === null ? "" : String(value)
    }

    function number_of(role) {
        const value = item ? Number(item[role]) : 0
        return isNaN(value) ? 0 : value
    }

    implicitWidth: 88
    implicitHeight: 120 + win_rate.implicitHeight + second_line.implicitHeight + 8

    BoughtItemTile {
        objectName: "tile"
        x: 0
        y: 0
        slot: card.number_of("slot")
        name: card.text_of("name")
        icon: card.text_of("icon")
    }

    StrongLabel {
        id: win_rate

        objectName: "win_rate"
        x: 0
        y: 124
        width: card.width
        height: implicitHeight
        horizontalAlignment: Text.AlignHCenter
        text: card.text_of("win_rate_text")
        color: card.expert ? (card.win_fraction > 0.5 ? ThemeColors.accent : ThemeColors.text_bright)
                           : (card.win_fraction > 0.5 ? ThemeColors.win : ThemeColors.text)
    }

    TextLabel {
        id: second_line

        objectName: "second_line"
        x: 0
        y: win_rate.y + win_rate.height + 4
        width: card.width
        height: implicitHeight
        horizontalAlignment: Text.AlignHCenter
        color: card.expert ? ThemeColors.text_soft : ThemeColors.text_muted
        text: card.show_matches
              ? Labels.plural_text(card.number_of("matches"), "{0} match", "{0} matchs", "{0} match", "{0} matches",
                                   card.text_of("matches_text"))
              : Labels.fill(Labels.pick("achat {}", "bought {}"), card.text_of("pick_rate_text"))
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}

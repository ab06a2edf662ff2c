import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The profile's figures in one row: matches, win rate over its bar, KDA,
// each followed by a dotted rule, then the recent form. The recent form
// keeps its own width; the three tiles share the rest, each first getting
// its preferred width, so a wide page widens the tiles evenly.
Item {
    id: block

    readonly property real rule_gaps: 3 * 2 + 6 * 24
    readonly property real rate_minimum_width: Math.max(rate_tile.minimum_width, 56)
    readonly property real rate_preferred_width: Math.max(rate_tile.preferred_width, rate_minimum_width)

    readonly property var minimums: [matches_tile.minimum_width, rate_minimum_width, kda_tile.minimum_width]
    readonly property var preferreds: [Math.max(matches_tile.preferred_width, matches_tile.minimum_width),
                                       rate_preferred_width, Math.max(kda_tile.preferred_width, kda_tile.minimum_width)]
    readonly property real minimum_width: minimums[0] + minimums[1] + minimums[2] + recent.preferred_width + rule_gaps
    readonly property real preferred_width: preferreds[0] + preferreds[1] + preferreds[2] + recent.preferred_width + rule_gaps

    readonly property real content_height: Math.max(matches_tile.stacked_height, rate_tile.stacked_height + 14,
                                                    kda_tile.stacked_height, recent.stacked_height, 6)

    // Above the preferred widths the extra is shared evenly; below them each
    // tile gives up width in proportion to what it can spare.
    readonly property var widths: {
        const available = block.width - recent.preferred_width - rule_gaps
        const preferred_sum = preferreds[0] + preferreds[1] + preferreds[2]
        if (available >= preferred_sum)
            return preferreds.map((value) => value + (available - preferred_sum) / 3)
        const spare = preferreds.map((value, index) => value - minimums[index])
        const spare_sum = spare[0] + spare[1] + spare[2]
        const deficit = preferred_sum - available
        if (spare_sum <= 0 || deficit >= spare_sum)
            return minimums.slice()
        return preferreds.map((value, index) => value - deficit * spare[index] / spare_sum)
    }

    implicitWidth: preferred_width
    implicitHeight: content_height

    SummaryTile {
        id: matches_tile

        objectName: "matches_tile"
        x: 0
        width: block.widths[0]
        height: block.height
        caption: Labels.pick("MATCHS", "MATCHES")
        value: PlayerState.matches_text
        detail: Labels.fill(Labels.pick("{} victoires · {} défaites", "{} wins · {} defeats"),
                            PlayerState.wins_text, PlayerState.losses_text)
    }

    VerticalDottedRule {
        objectName: "first_rule"
        x: matches_tile.x + matches_tile.width + 24
        height: block.height
    }

    Item {
        id: rate_column

        objectName: "rate_column"
        x: matches_tile.x + matches_tile.width + 24 + 2 + 24
        width: block.widths[1]
        height: block.height

        SummaryTile {
            id: rate_tile

            objectName: "rate_tile"
            width: rate_column.width
            height: Math.max(rate_column.height - 14, 0)
            caption: Labels.pick("VICTOIRES", "WIN RATE")
            value: PlayerState.win_rate_text
            detail: Labels.pick("matchs classés et standard", "ranked and standard matches")
            value_colour: PlayerState.win_rate > 0.5 ? ThemeColors.accent : ThemeColors.text_bright
        }

        RatioBar {
            objectName: "rate_bar"
            x: 0
            y: rate_tile.height + 8
            width: Math.max(rate_column.width, 56)
            ratio: PlayerState.win_rate
            fill_colour: ThemeColors.win
        }
    }

    VerticalDottedRule {
        objectName: "second_rule"
        x: rate_column.x + rate_column.width + 24
        height: block.height
    }

    SummaryTile {
        id: kda_tile

        objectName: "kda_tile"
        x: rate_column.x + rate_column.width + 24 + 2 + 24
        width: block.widths[2]
        height: block.height
        caption: "KDA"
        value: PlayerState.kda_text
        detail: PlayerState.average_kda_text
    }

    VerticalDottedRule {
        objectName: "third_rule"
        x: kda_tile.x + kda_tile.width + 24
        height: block.height
    }

    RecentFormSection {
        id: recent

        objectName: "recent_form"
        x: kda_tile.x + kda_tile.width + 24 + 2 + 24
        width: preferred_width
        height: block.height
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The compared players side by side, one column per row and in row order,
// in a scrolling area with its slim bar on the right. Every column grows or
// shrinks by the same amount from its preferred width and is as tall as the
// tallest one.
Item {
    id: view

    property var rows: FriendsState.comparison_rows
    property var player_colours: ThemeColors.comparison_players

    // What the columns ask for and what they get, refreshed together.
    property var column_widths: []
    property var column_xs: []
    property real row_minimum_width: 0
    property real row_preferred_width: 0
    property real row_height: 0

    // Each width starts at its preferred one, kept within its bounds; what
    // is left or missing is shared in equal parts, a column that reaches a
    // bound dropping out of the next round.
    function share_widths(minimums, preferreds, maximums, available) {
        const count = minimums.length
        const widths = []
        for (let i = 0; i < count; ++i)
            widths.push(Math.min(Math.max(preferreds[i], minimums[i]), Math.max(maximums[i], minimums[i])))
        let free = []
        for (let i = 0; i < count; ++i)
            free.push(true)
        for (let round = 0; round <= count; ++round) {
            const rest = available - widths.reduce((sum, width) => sum + width, 0)
            const open = []
            for (let i = 0; i < count; ++i) {
                const bound = rest > 0 ? Math.max(maximums[i], minimums[i]) : minimums[i]
                if (free[i] && widths[i] !== bound)
                    open.push(i)
            }
            if (Math.abs(rest) < 0.0001 || open.length === 0)
                break
            const share = rest / open.length
            for (const i of open) {
                const wanted = widths[i] + share
                const kept = rest > 0 ? Math.min(wanted, Math.max(maximums[i], minimums[i])) : Math.max(wanted, minimums[i])
                if (kept !== wanted)
                    free[i] = false
                widths[i] = kept
            }
        }
        return widths
    }

    function relayout() {
        const minimums = []
        const preferreds = []
        const maximums = []
        let tallest = 0
        for (let i = 0; i < cards.count; ++i) {
            const card = cards.itemAt(i)
            if (!card)
                continue
            minimums.push(card.minimum_width)
            preferreds.push(Math.max(card.preferred_width, card.minimum_width))
            maximums.push(Infinity)
            tallest = Math.max(tallest, card.implicitHeight)
        }
        const gaps = 24 * Math.max(minimums.length - 1, 0)
        view.row_minimum_width = minimums.reduce((sum, width) => sum + width, 0) + gaps
        view.row_preferred_width = preferreds.reduce((sum, width) => sum + width, 0) + gaps
        view.row_height = tallest
        const widths = share_widths(minimums, preferreds, maximums, Math.max(area.width, view.row_minimum_width) - gaps)
        const xs = []
        let x = 0
        for (const width of widths) {
            xs.push(x)
            x += width + 24
        }
        view.column_widths = widths
        view.column_xs = xs
    }

    function schedule() {
        // Qt 6.4's type information declares callLater as a property, not a method.
        Qt.callLater(view.relayout) // qmllint disable type
    }

    Flickable {
        id: area

        objectName: "scroll_area"
        x: 0
        y: 0
        width: Math.max(view.width - 10, 0)
        height: view.height
        clip: true
        contentWidth: viewport.width
        contentHeight: viewport.height
        boundsBehavior: Flickable.StopAtBounds
        onWidthChanged: view.schedule()

        Item {
            id: viewport

            objectName: "viewport"
            width: Math.max(area.width, view.row_minimum_width)
            height: view.row_height

            Repeater {
                id: cards

                objectName: "cards"
                model: view.rows
                onItemAdded: view.schedule()
                onItemRemoved: view.schedule()

                ComparisonStatTable {
                    required property var model
                    required property int index

                    row_data: model
                    position: index
                    player_colours: view.player_colours
                    x: view.column_xs[index] !== undefined ? view.column_xs[index] : 0
                    y: 0
                    width: view.column_widths[index] !== undefined ? view.column_widths[index] : preferred_width
                    height: viewport.height
                    onPreferred_widthChanged: view.schedule()
                    onMinimum_widthChanged: view.schedule()
                    onImplicitHeightChanged: view.schedule()
                }
            }
        }
    }

    SlimScrollThumb {
        objectName: "scroll_bar"
        x: area.width + 4
        y: 0
        height: view.height
        flickable: area
    }
}

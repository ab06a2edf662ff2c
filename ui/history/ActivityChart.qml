pragma ComponentBehavior: Bound
import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The last twelve months at a glance: a title column, a dotted rule, then
// one column per month of PlayerState.activity_months, oldest at the left,
// 16 px apart. It follows the whole history, not the filters.
Item {
    id: chart

    readonly property real title_width: Math.ceil(Math.max(title.implicitWidth, subtitle.implicitWidth))
    readonly property real months_x: title_width + 16 + 2 + 16

    // Each month starts from its own preferred width; what is left over
    // goes to the months in equal shares (never to the title or the rule).
    readonly property var month_preferred: {
        const widths = []
        for (let index = 0; index < month_repeater.count; ++index) {
            const column = month_repeater.itemAt(index)
            widths.push(column ? Math.ceil(column.implicitWidth) : 0)
        }
        return widths
    }
    readonly property real month_share: {
        const count = month_preferred.length
        if (count === 0)
            return 0
        const used = month_preferred.reduce((sum, width) => sum + width, 0) + 16 * (count - 1)
        return (chart.width - chart.months_x - used) / count
    }
    readonly property real month_height: month_repeater.count > 0 && month_repeater.itemAt(0)
                                         ? month_repeater.itemAt(0).implicitHeight : 0

    function month_x(index) {
        let x = chart.months_x
        for (let before = 0; before < index && before < month_preferred.length; ++before)
            x += Math.max(month_preferred[before] + month_share, 0) + 16
        return x
    }

    implicitWidth: months_x + month_preferred.reduce((sum, width) => sum + width + 16, 0) - (month_preferred.length > 0 ? 16 : 0)
    implicitHeight: Math.max(month_height, title.implicitHeight + 4 + subtitle.implicitHeight)

    Item {
        objectName: "title_column"
        width: chart.title_width
        height: title.implicitHeight + 4 + subtitle.implicitHeight
        y: (chart.height - height) / 2

        HeadingLabel {
            id: title

            objectName: "title"
            width: parent.width
            height: implicitHeight
            text: Labels.pick("ÉVOLUTION", "OVER TIME")
            color: ThemeColors.text
            Accessible.role: Accessible.StaticText
            Accessible.name: title.text
        }

        TextLabel {
            id: subtitle

            objectName: "subtitle"
            y: title.height + 4
            width: parent.width
            height: implicitHeight
            text: Labels.pick("12 derniers mois", "last 12 months")
            Accessible.role: Accessible.StaticText
            Accessible.name: subtitle.text
        }
    }

    VerticalDottedRule {
        objectName: "rule"
        x: chart.title_width + 16
        width: 2
        height: chart.height
    }

    Repeater {
        id: month_repeater

        objectName: "months"
        model: PlayerState.activity_months

        ActivityChartBar {
            required property var model
            required property int index

            entry: model
            x: chart.month_x(index)
            width: Math.max((chart.month_preferred[index] || 0) + chart.month_share, 0)
            height: chart.height
        }
    }
}

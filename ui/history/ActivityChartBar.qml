import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// One month of the activity chart: its win rate, a bar scaled to the
// busiest month and coloured by whether the month was won more often than
// lost, and the month's abbreviation. `entry` is an ActivityMonth row.
Item {
    id: column

    property var entry: null

    readonly property bool has_matches: entry ? entry.has_matches === true : false
    readonly property real win_fraction: entry ? Number(entry.win_fraction) : 0.5
    readonly property string month_text: Labels.month_abbreviation(entry ? entry.month : 12)
    // Any month with a match keeps a 2 px bar, over the baseline.
    readonly property real fill_height: has_matches ? Math.max(Number(entry.height) * 36, 2) : 0
    readonly property color fill_colour: win_fraction > 0.5 ? ThemeColors.win
                                                             : win_fraction < 0.5 ? ThemeColors.loss : ThemeColors.text_muted
    readonly property color rate_colour: !has_matches ? ThemeColors.text_muted
                                                      : win_fraction > 0.5 ? ThemeColors.win
                                                                           : win_fraction < 0.5 ? ThemeColors.loss : ThemeColors.text

    implicitWidth: Math.max(rate.implicitWidth, month.implicitWidth)
    implicitHeight: rate.implicitHeight + 2 + 36 + 2 + month.implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: has_matches
                     ? Labels.fill(Labels.pick("{} : {} matchs, {} de victoires", "{}: {} matches, {} won"),
                                   month_text, entry.matches_text, entry.win_rate_text)
                     : Labels.fill(Labels.pick("{} : aucun match", "{}: no match"), month_text)

    TextLabel {
        id: rate

        objectName: "win_rate"
        width: column.width
        height: implicitHeight
        text: column.has_matches ? column.entry.win_rate_text : ""
        color: column.rate_colour
        horizontalAlignment: Text.AlignHCenter
        Accessible.ignored: true
    }

    Item {
        id: bar_area

        objectName: "bar_area"
        y: column.height - month.height - 2 - 36
        width: column.width
        height: 36

        Rectangle {
            objectName: "baseline"
            y: 34
            width: bar_area.width
            height: 2
            color: ThemeColors.divider
        }

        Rectangle {
            objectName: "fill"
            y: 36 - height
            width: bar_area.width
            height: column.fill_height
            color: column.fill_colour
            visible: height > 0
        }
    }

    HeadingLabel {
        id: month

        objectName: "month"
        y: column.height - height
        width: column.width
        height: implicitHeight
        text: column.month_text
        horizontalAlignment: Text.AlignHCenter
        Accessible.ignored: true
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Zendrift.Common

// The heroes the compared players share, in the application's order, with
// this player's figures on each.
Column {
    id: block

    property var heroes: null
    // The widest of the heading and the lines at their natural widths.
    readonly property real natural_width: {
        let widest = heading.implicitWidth
        for (let index = 0; index < lines.count; ++index) {
            const line = lines.itemAt(index)
            if (line)
                widest = Math.max(widest, line.implicitWidth)
        }
        return widest
    }

    spacing: 8

    HeadingLabel {
        id: heading

        objectName: "heading"
        width: block.width
        height: implicitHeight
        text: Labels.pick("HÉROS EN COMMUN", "HEROES IN COMMON")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Repeater {
        id: lines

        objectName: "lines"
        model: block.heroes

        NeverPlayedCell {
            required property var model

            width: block.width
            height: 40
            cell: model
        }
    }
}

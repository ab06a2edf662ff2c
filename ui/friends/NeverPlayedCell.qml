import QtQuick
import Zendrift.Common

// One hero of a compared player's list: the icon, the name and, under it,
// the player's figures on the hero, bold in the win colour when they are
// the best of the comparison. The host fixes the line at 40 px.
Item {
    id: line

    // A row of a ComparedHeroCell model, or null: an empty line.
    property var cell: null

    readonly property string hero_name: line.cell && line.cell.hero_name ? String(line.cell.hero_name) : ""
    readonly property string figures: line.cell && line.cell.text ? String(line.cell.text) : ""
    readonly property bool best: line.cell ? line.cell.best === true : false
    readonly property string icon: line.cell && line.cell.icon ? String(line.cell.icon) : ""

    implicitWidth: 28 + 12 + Math.max(name_line.implicitWidth, figure_line.implicitWidth)
    implicitHeight: 40

    HeroPortrait {
        objectName: "icon"
        x: 0
        y: Math.max(line.height - 28, 0) / 2
        size: 28
        image: line.icon
    }

    Item {
        id: text_column

        x: 40
        width: Math.max(line.width - 40, 0)
        height: line.height

        BodyLabel {
            id: name_line

            objectName: "hero_name"
            x: 0
            y: (text_column.height - height - figure_line.height) / 2
            width: text_column.width
            height: implicitHeight
            text: Labels.hero_name_or_unknown(line.hero_name)
        }

        TextLabel {
            id: figure_line

            objectName: "figures"
            x: 0
            y: name_line.y + name_line.height
            width: text_column.width
            height: implicitHeight
            text: line.figures !== "" ? line.figures : Labels.pick("jamais joué", "never played")
            font.weight: line.best ? 700 : 500
            color: line.best ? ThemeColors.win : ThemeColors.text_muted
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}

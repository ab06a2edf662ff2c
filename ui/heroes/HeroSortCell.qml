import QtQuick
import Zendrift.Common
import Zendrift.Globals

// A clickable column title of the heroes table. It asks the application
// to sort by its column and only shows back what the application chose: the
// chosen title is bright with a chevron for the direction. The chevron's
// slot is always laid out, so choosing a column never moves its title.
Item {
    id: cell

    property int column: 0
    property string title: ""
    property bool align_end: false

    readonly property bool selected: HeroesState.hero_sort_column === column
    readonly property bool hovered: touch.containsMouse

    readonly property real title_minimum_width: Math.min(Math.ceil(label.implicitWidth), Math.ceil(ellipsis.advanceWidth))
    readonly property real minimum_width: title_minimum_width + 4 + 12
    readonly property real preferred_width: Math.ceil(label.implicitWidth) + 4 + 12
    readonly property real title_width: Math.max(title_minimum_width, Math.min(Math.ceil(label.implicitWidth), cell.width - 16))
    readonly property real content_x: align_end ? cell.width - (title_width + 16) : 0

    signal clicked()

    implicitWidth: preferred_width
    implicitHeight: 32

    // One node for assistive technology: a button named by its title, whose
    // press sorts like a click.
    Accessible.role: Accessible.Button
    Accessible.name: cell.title
    Accessible.onPressAction: cell.clicked()

    onClicked: HeroesState.sort_hero_rows(cell.column)

    TextMetrics {
        id: ellipsis

        font: label.font
        text: "\u2026"
    }

    HeadingLabel {
        id: label

        objectName: "title"
        x: cell.content_x
        width: cell.title_width
        height: cell.height
        text: cell.title
        color: (cell.selected || cell.hovered) ? ThemeColors.text : ThemeColors.text_muted
        // Read once, as the cell's name.
        Accessible.ignored: true
    }

    Item {
        objectName: "chevron_slot"
        x: cell.content_x + cell.title_width + 4
        width: 12
        height: cell.height

        StrokeIcon {
            objectName: "chevron"
            x: 0
            y: Math.max(cell.height - 12, 0) / 2
            size: 12
            source: HeroesState.hero_sort_descending ? "qrc:/qt/qml/Zendrift/Common/icons/icon_chevron_down.svg"
                                                      : "qrc:/qt/qml/Zendrift/Common/icons/icon_chevron_up.svg"
            color: ThemeColors.text
            opacity: cell.selected ? 1 : 0
            Accessible.role: Accessible.Graphic
            Accessible.name: ""
        }
    }

    MouseArea {
        id: touch

        objectName: "touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: cell.clicked()
    }
}

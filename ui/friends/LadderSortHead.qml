import QtQuick
import Zendrift.Common
import Zendrift.Globals

// A column title that asks the application for its order. The chosen one is
// bright with its chevron; the chevron's slot is always there, so choosing a
// column never moves its title. Clicking the chosen one asks again.
Item {
    id: head

    property int key: 0
    property string text: ""
    property bool align_end: false

    readonly property bool sorted: FriendsState.sort_key === head.key
    readonly property bool hovered: touch.containsMouse

    readonly property real title_minimum_width: Math.min(Math.ceil(label.implicitWidth), Math.ceil(ellipsis.advanceWidth))
    // A title packed at the end may reach 12 px into the gap before its
    // cell, so "VICTOIRES" stays whole over its 84 px column.
    readonly property real title_room: head.width - 16 + (align_end ? 12 : 0)
    readonly property real title_width: Math.max(title_minimum_width, Math.min(Math.ceil(label.implicitWidth), title_room))
    readonly property real content_x: align_end ? head.width - (title_width + 16) : 0

    implicitWidth: Math.ceil(label.implicitWidth) + 16
    height: 32

    Accessible.role: Accessible.Button
    Accessible.name: head.text

    TextMetrics {
        id: ellipsis

        font: label.font
        text: "\u2026"
    }

    HeadingLabel {
        id: label

        objectName: "title"
        x: head.content_x
        width: head.title_width
        height: head.height
        text: head.text
        color: (head.sorted || head.hovered) ? ThemeColors.text : ThemeColors.text_muted
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    StrokeIcon {
        objectName: "chevron"
        x: head.content_x + head.title_width + 4
        y: Math.max(head.height - 12, 0) / 2
        size: 12
        source: "qrc:/qt/qml/Zendrift/Common/icons/icon_chevron_down.svg"
        color: ThemeColors.text
        opacity: head.sorted ? 1 : 0
        Accessible.role: Accessible.Graphic
        Accessible.name: ""
    }

    MouseArea {
        id: touch

        objectName: "touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: FriendsState.sort_by(head.key)
    }
}

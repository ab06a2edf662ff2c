import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// A match's result in one outlined word. With `fixed_palette` it keeps its
// bright colours in both appearances (the winning team's card).
Item {
    id: badge

    property bool won: false
    property bool fixed_palette: false

    readonly property color colour: fixed_palette ? (won ? ThemeColors.accent : ThemeColors.loss_bright)
                                                  : (won ? ThemeColors.win : ThemeColors.loss)
    readonly property real natural_width: Math.ceil(word.implicitWidth) + 16

    width: natural_width
    height: 20
    implicitWidth: natural_width
    implicitHeight: 20
    Layout.minimumWidth: natural_width
    Layout.preferredWidth: natural_width
    Layout.maximumWidth: natural_width
    Layout.minimumHeight: 20
    Layout.preferredHeight: 20
    Layout.maximumHeight: 20

    Rectangle {
        objectName: "frame"
        anchors.fill: parent
        radius: 3
        color: "transparent"
        border.width: 1
        border.color: badge.colour
    }

    HeadingLabel {
        id: word

        objectName: "word"
        x: Math.round((badge.width - width) / 2)
        y: Math.round((20 - height) / 2)
        text: badge.won ? Labels.pick("VICTOIRE", "VICTORY") : Labels.pick("DÉFAITE", "DEFEAT")
        font.weight: 800
        color: badge.colour
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: word.text
    }
}

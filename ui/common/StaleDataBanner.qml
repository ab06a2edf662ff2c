import QtQuick
import Zendrift.Common

// The one-line notice above data kept from an earlier visit: a warning and
// the host's sentence on a soft strip with a bar at its left end. It is
// always 32 px high and takes no input.
Item {
    id: banner

    property string text: ""

    implicitWidth: Math.ceil(sentence.implicitWidth) + 52
    implicitHeight: 32
    height: 32

    Rectangle {
        id: background

        objectName: "background"
        width: banner.width
        height: 32
        radius: 3
        border.width: 0
        color: ThemeColors.fill_soft
    }

    Rectangle {
        id: bar

        objectName: "bar"
        width: 4
        height: 32
        color: ThemeColors.text
    }

    Item {
        id: icon_cell

        objectName: "icon_cell"
        x: 16
        width: 16
        height: 32

        StrokeIcon {
            id: warning

            objectName: "warning"
            x: 0
            y: 8
            size: 16
            source: Qt.resolvedUrl("icons/icon_warning.svg")
            color: ThemeColors.text
            Accessible.role: Accessible.Graphic
            Accessible.name: ""
        }
    }

    BodyLabel {
        id: sentence

        objectName: "sentence"
        x: 40
        width: Math.max(0, Math.min(implicitWidth, banner.width - 52))
        height: 32
        text: banner.text
    }
}

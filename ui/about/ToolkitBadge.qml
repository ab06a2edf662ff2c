import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The toolkit the interface is built with: its name, the version the
// program runs on and its site, which a click anywhere opens. Drawn on the
// dark frame, so its colours are the same in both appearances.
Item {
    id: badge

    readonly property string site: "https://www.qt.io/"

    implicitWidth: 240
    implicitHeight: 44

    Accessible.role: Accessible.Link
    Accessible.name: "Qt"
    Accessible.onPressAction: Qt.openUrlExternally(badge.site)

    Rectangle {
        objectName: "mark"
        x: 0
        y: Math.max(badge.height - 44, 0) / 2
        width: 44
        height: 44
        radius: 3
        color: "transparent"
        border.width: 1
        border.color: ThemeColors.border_bright

        Text {
            objectName: "name"
            anchors.centerIn: parent
            text: "Qt"
            textFormat: Text.PlainText
            font.family: "Jost"
            font.pixelSize: 20
            font.weight: 800
            color: ThemeColors.text_bright
            Accessible.role: Accessible.StaticText
            Accessible.name: "Qt"
        }
    }

    StrongLabel {
        objectName: "version"
        x: 56
        y: Math.max(badge.height - 44, 0) / 2 + 4
        width: Math.max(badge.width - 56, 0)
        height: 18
        text: Labels.fill("Version {}", AppInfo.toolkit_version)
        color: ThemeColors.text_bright
    }

    TextLabel {
        objectName: "address"
        x: 56
        y: Math.max(badge.height - 44, 0) / 2 + 24
        width: Math.max(badge.width - 56, 0)
        height: 16
        text: "qt.io"
        color: ThemeColors.text_soft
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    MouseArea {
        objectName: "touch"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: Qt.openUrlExternally(badge.site)
    }
}

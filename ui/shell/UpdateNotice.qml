import QtQuick
import Zendrift.Common
import Zendrift.Globals

// Tells the user a newer version exists and leads to the About page, where
// the update card offers it.
Item {
    id: notice

    readonly property bool hovered: pointer.containsMouse

    // Always page 5 and always page_changed, even when About is already
    // shown: the About page has nothing to step back from.
    function click() {
        Navigation.current_page = 5
        Navigation.page_changed(5)
    }

    width: 104
    // The box grows with the text when the French text wraps.
    height: caption.implicitHeight + 16

    Accessible.role: Accessible.Button
    Accessible.name: Labels.pick("Mise à jour disponible", "Update available")
    Accessible.onPressAction: click()

    Rectangle {
        objectName: "box"
        x: 12
        width: notice.width - 24
        height: notice.height
        radius: 3
        border.width: 1
        border.color: ThemeColors.accent
        // Fades to the same colour at no opacity, not through black.
        color: notice.hovered ? ThemeColors.accent_tint : ThemeColors.accent_clear

        Behavior on color {
            ColorAnimation { duration: 120; easing.type: Easing.Linear }
        }
    }

    HeadingLabel {
        id: caption

        objectName: "caption"
        x: 12
        y: (notice.height - height) / 2
        width: notice.width - 24
        text: Labels.pick("MISE À JOUR", "UPDATE")
        color: ThemeColors.accent
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        elide: Text.ElideNone
    }

    // Covers the margins beside the box too.
    MouseArea {
        id: pointer

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: notice.click()
    }
}

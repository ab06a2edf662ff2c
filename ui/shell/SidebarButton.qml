import QtQuick
import Zendrift.Common
import Zendrift.Globals

// One page entry of the sidebar: a pill in the page's colour that slides out
// to the window's edge while its page is shown. Assistive technology reads
// it as a tab.
PushButton {
    id: entry

    property int page: 0

    readonly property bool active: Navigation.current_page === page
    // The same colour as the accent strip while this page is shown.
    readonly property color accent_colour: {
        switch (page) {
        case 0: return ThemeColors.page_accent_profile
        case 1: return ThemeColors.page_accent_history
        case 2: return ThemeColors.page_accent_heroes
        case 3: return ThemeColors.page_accent_friends
        default: return ThemeColors.page_accent_other
        }
    }

    property real inset: active ? 0 : 10
    Behavior on inset {
        NumberAnimation {
            duration: 180
            easing.type: Easing.Bezier
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
    }

    function click() {
        if (active) {
            Navigation.back_requested(page)
            return
        }
        // The page first, so that the handler already sees it.
        Navigation.current_page = page
        Navigation.page_changed(page)
    }

    width: 104
    height: 62

    onClicked: entry.click()

    Accessible.role: Accessible.PageTab
    Accessible.selectable: true
    Accessible.selected: active

    // Rounded on the left only: the right corners meet the content area.
    // Qt Quick rounds all four corners, so the rectangle runs past the
    // clipped right edge by its radius.
    component LeftRoundedBox: Item {
        property alias color: shape.color

        clip: true

        Rectangle {
            id: shape

            width: parent.width + radius
            height: parent.height
            radius: 8
        }
    }

    LeftRoundedBox {
        id: pill

        objectName: "pill"
        x: entry.inset + 12
        width: entry.width - x
        height: entry.height
        color: entry.accent_colour

        LeftRoundedBox {
            objectName: "hover_layer"
            anchors.fill: parent
            // Fades to the same colour at no opacity, not through black.
            color: entry.hovered && entry.enabled && !entry.active ? ThemeColors.sidebar_shade : ThemeColors.sidebar_shade_clear

            Behavior on color {
                ColorAnimation { duration: 120; easing.type: Easing.Linear }
            }
        }

        Item {
            id: stack

            width: pill.width
            height: 28 + 2 + caption.height
            y: (entry.height - height) / 2

            StrokeIcon {
                objectName: "icon"
                x: Math.max((pill.width - size) / 2, 0)
                size: 28
                source: entry.icon.source
                color: ThemeColors.base_dark

                Accessible.role: Accessible.Graphic
            }

            Text {
                id: caption

                objectName: "label"
                y: 30
                width: pill.width
                text: entry.label
                textFormat: Text.PlainText
                font.family: "Hanken Grotesk"
                font.pixelSize: 11
                font.weight: 700
                color: ThemeColors.base_dark
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                // The entry already carries the label as its name.
                Accessible.ignored: true
            }
        }
    }
}

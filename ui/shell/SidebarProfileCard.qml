import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The user's own profile at the top of the sidebar. It lights up while the
// player shown is the user's own account.
PushButton {
    id: card

    readonly property bool own: Navigation.my_profile_set

    property real disc_diameter: pressed ? 40 : hovered || own ? 56 : 0
    Behavior on disc_diameter {
        NumberAnimation {
            duration: 180
            easing.type: Easing.Bezier
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
    }

    // The card changes nothing itself, whatever its state.
    function click() {
        Navigation.open_my_profile()
    }

    width: 104
    height: 56 + 2 + caption.height

    label: Labels.pick("Mon profil", "My profile")
    onClicked: card.click()

    Item {
        id: emblem_box

        x: 24
        width: 56
        height: 56

        Rectangle {
            objectName: "disc"
            x: (56 - width) / 2
            y: x
            width: card.disc_diameter
            height: width
            radius: width / 2
            color: card.own ? ThemeColors.accent_tint : ThemeColors.border_faint

            Behavior on color {
                ColorAnimation { duration: 180; easing.type: Easing.Linear }
            }
        }

        StrokeIcon {
            objectName: "emblem"
            x: 8
            y: 8
            size: 40
            source: "qrc:/qt/qml/Zendrift/Common/icons/logo_mark.svg"
            color: card.own ? ThemeColors.accent : ThemeColors.text_bright

            Accessible.role: Accessible.Graphic

            Behavior on color {
                ColorAnimation { duration: 180; easing.type: Easing.Linear }
            }
        }
    }

    HeadingLabel {
        id: caption

        objectName: "caption"
        y: 58
        width: card.width
        text: Labels.pick("MOI", "ME")
        horizontalAlignment: Text.AlignHCenter
        color: card.own ? ThemeColors.accent : card.hovered ? ThemeColors.text_bright : ThemeColors.text_soft

        Behavior on color {
            ColorAnimation { duration: 120; easing.type: Easing.Linear }
        }
    }
}

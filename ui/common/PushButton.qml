import QtQuick
import Zendrift.Common

// What the push buttons share, without a look: `label` is the accessible
// name, Tab reaches the button, and it only reports clicks. A disabled
// button refuses the pointer, the keys and its accessibility action alike.
// A plain item, not the toolkit's button template: loading the templates
// module alone made the program's start about 10 ms slower.
Item {
    id: button

    property string label: ""
    property bool checked: false
    readonly property ButtonIcon icon: ButtonIcon {}
    // Held by the pointer over the button, or by Space while it has the focus.
    readonly property bool pressed: pointer.containsPress || button._space_held
    readonly property bool hovered: pointer.containsMouse
    property bool _space_held: false

    signal clicked()

    // A click leaves the keyboard focus where it was, so a field keeps its
    // focus while its own button is clicked.
    activeFocusOnTab: button.enabled
    onActiveFocusChanged: if (!activeFocus) _space_held = false
    onEnabledChanged: if (!enabled) _space_held = false

    Accessible.role: Accessible.Button
    Accessible.name: button.label
    Accessible.focusable: button.enabled
    Accessible.onPressAction: button._raise()

    // Space clicks on release, as the pointer does; Enter and Return click
    // at once. A held key clicks only once.
    Keys.onSpacePressed: (event) => {
        event.accepted = true
        if (!event.isAutoRepeat)
            button._space_held = true
    }
    Keys.onReleased: (event) => {
        if (event.key !== Qt.Key_Space) {
            event.accepted = false
            return
        }
        event.accepted = true
        if (!event.isAutoRepeat && button._space_held) {
            button._space_held = false
            button._raise()
        }
    }
    Keys.onReturnPressed: (event) => button._raise_by_key(event)
    Keys.onEnterPressed: (event) => button._raise_by_key(event)

    function _raise() {
        if (button.enabled)
            button.clicked()
    }

    function _raise_by_key(event) {
        if (!event.isAutoRepeat)
            button._raise()
    }

    // Under the button's own drawing, which takes no pointer events; a
    // press dragged off the button is no longer pressed and does not click.
    MouseArea {
        id: pointer

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}

import QtQuick
import QtQuick.Templates as T

// What the push buttons share, without a look: `label` is the accessible
// name, Tab reaches the button, and it only reports clicks. A disabled
// button refuses the pointer, the keys and its accessibility action alike.
T.AbstractButton {
    id: button

    property string label: ""

    // A click leaves the keyboard focus where it was, so a field keeps its
    // focus while its own button is clicked.
    focusPolicy: button.enabled ? Qt.TabFocus : Qt.NoFocus
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: button.label
    Accessible.focusable: button.enabled
    Accessible.onPressAction: button._raise()

    // Space is the template's own; Enter and Return click at once, and a
    // held key clicks only once.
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

    HoverHandler {
        enabled: button.enabled
        cursorShape: Qt.PointingHandCursor
    }
}

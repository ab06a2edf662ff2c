import QtQuick
import QtQuick.Window
import Zendrift.Common
import Zendrift.Globals

// The program's only window. The program shows it; its pages come later.
Window {
    id: window

    // Not translated: the same in both languages.
    title: "Zendrift"
    width: 1280
    height: 800
    minimumWidth: 1080
    minimumHeight: 700
    color: ThemeColors.window_background

    // Encloses every element of the window, so it sees the key presses that
    // no focused element inside it accepts: a text field does not take
    // Escape or F5, so they reach it while the field has the focus.
    FocusScope {
        id: key_handler

        objectName: "key_handler"
        anchors.fill: parent
        focus: true
        activeFocusOnTab: true

        // Modifiers and auto-repeat are not looked at: Shift+Escape and
        // Ctrl+F5 act alike, and a held key repeats the call.
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Escape) {
                Navigation.back_requested(Navigation.current_page)
                event.accepted = true
            } else if (event.key === Qt.Key_F5) {
                Navigation.refresh_requested(Navigation.current_page)
                event.accepted = true
            } else {
                event.accepted = false
            }
        }

        // Below every other element: a click that nothing else takes gives
        // the focus back to the key handler itself, not to the element
        // inside it that had the focus last.
        MouseArea {
            anchors.fill: parent
            onPressed: {
                const focused = window.activeFocusItem
                if (focused && focused !== key_handler)
                    focused.focus = false
                key_handler.forceActiveFocus()
            }
        }
    }
}

import QtQuick
import QtQuick.Window

// Nothing but the program's window size and background.
Window {
    width: 1280
    height: 800
    color: "#15171B"
    title: "empty"
}

pragma Singleton
import QtQuick

// Widget style: the window is built with style 1, whose brush is white.
QtObject {
    property int style: 1
    readonly property color brush: style < 2 ? "#FFFFFFFF" : "#E6000000"
}

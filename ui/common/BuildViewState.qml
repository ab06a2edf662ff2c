pragma Singleton
import QtQml

// The build shown by the build overlay; the interface alone writes it.
QtObject {
    property bool build_open: false
    property var build: null
}

import QtQml

// The drawing a button shows, set as `icon.source`.
QtObject {
    property url source: ""
}

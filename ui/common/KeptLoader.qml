import QtQuick

// A loader that makes its item the first time it is to be shown and then
// keeps it, hidden while it is not: dropping a large view and making it
// again on the way back made both clicks slow, and lost the view's place.
Loader {
    id: slot

    property bool shown: true
    property bool made: false

    active: made
    visible: shown

    onShownChanged: if (shown) made = true
    Component.onCompleted: if (shown) made = true
}

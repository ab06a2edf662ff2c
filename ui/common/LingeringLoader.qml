import QtQuick

// A loader that makes its item while `wanted` holds and lets it go once it
// no longer does; but the item it lets go stays, transparent and below its
// siblings, until the window has shown its next frame. Taking a large page
// apart (hiding each of its items, dropping its bindings, deleting it) took
// several milliseconds that the page shown in its place waited for. Wanted
// again before that frame, the item is made anew, as it would have been.
Loader {
    id: slot

    property bool wanted: true
    readonly property bool lingering: _lingering

    property bool _lingering: false

    active: false
    // Transparent rather than hidden: hiding walks every item of the page.
    opacity: _lingering ? 0 : 1
    z: _lingering ? -1 : 0

    function _follow() {
        if (wanted) {
            if (_lingering)
                _release()
            active = true
        } else if (item && Window.window) {
            _lingering = true
        } else {
            active = false
        }
    }

    function _release() {
        active = false
        _lingering = false
    }

    onWantedChanged: _follow()
    Component.onCompleted: _follow()

    Connections {
        target: slot.Window.window
        enabled: slot._lingering

        function onFrameSwapped() {
            slot._release()
        }
    }
}

import QtQuick
import Zendrift.Common

// A loader that makes its item while `wanted` holds and lets it go once it
// no longer does; but the item it lets go is destroyed only once the window
// has shown a frame begun after that, since taking a large page apart
// (dropping its bindings, deleting its items) took several milliseconds that
// the page shown in its place waited for. Until then it is hidden and out of
// the keyboard's way: neither the pointer, nor a key, nor assistive
// technology reaches it. Wanted again before that frame, the item is made
// anew, as it would have been.
Loader {
    id: slot

    property bool wanted: true
    readonly property bool lingering: _lingering

    property bool _lingering: false

    active: false
    visible: !_lingering

    function _follow() {
        if (wanted) {
            if (_lingering)
                _release()
            active = true
        } else if (item && later_frame.arm()) {
            // A hidden item keeps the keyboard: the focus goes to the scope
            // around this loader, so keys reach the page shown instead.
            focus = false
            _lingering = true
        } else {
            active = false
        }
    }

    function _release() {
        later_frame.disarm()
        active = false
        _lingering = false
    }

    onWantedChanged: _follow()
    Component.onCompleted: _follow()

    LaterFrameWatch {
        id: later_frame

        onShown: {
            if (slot._lingering)
                slot._release()
        }
    }
}

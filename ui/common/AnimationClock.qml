pragma Singleton
import QtQuick

// The one clock of the loading placeholders: every bar reads the same time,
// so all of them pulse in phase, and a placeholder that appears late joins
// the current phase. The clock runs only while a placeholder holds it, so
// nothing redraws when no skeleton is shown.
QtObject {
    id: clock

    // Placeholders that exist now; changed only through hold() and release().
    readonly property int holders: _holders
    readonly property bool running: _frames.running
    // Whole milliseconds since the clock last started.
    readonly property int time_ms: Math.floor(_frames.elapsedTime * 1000)
    readonly property real skeleton_pulse: pulse_at(time_ms)

    property int _holders: 0

    function hold() {
        ++_holders
    }

    function release() {
        if (_holders > 0)
            --_holders
    }

    // From 0.55 up to 1 and back over 1400 ms.
    function pulse_at(t) {
        const phase = (t % 1400) / 1400
        return 0.55 + 0.45 * Math.abs(Math.sin(phase * Math.PI))
    }

    readonly property FrameAnimation _frames: FrameAnimation {
        running: clock._holders > 0
    }
}

import QtQuick
import QtTest
import Zendrift.Common

TestCase {
    id: test_case

    name: "LaterFrameWatch"
    when: windowShown
    visible: true
    width: 100
    height: 100

    Component { id: watch_component; LaterFrameWatch {} }

    SignalSpy { id: shown_spy; signalName: "shown" }

    function made_idle() {
        const watch = createTemporaryObject(watch_component, test_case)
        // Drawn once, the window has nothing left to draw by itself.
        waitForRendering(test_case)
        shown_spy.target = watch
        shown_spy.clear()
        return watch
    }

    function test_a_drawn_frame_after_the_arming_is_told_once() {
        const watch = made_idle()
        verify(watch.arm())
        verify(watch.armed)
        test_case.width = 101
        tryCompare(shown_spy, "count", 1)
        verify(!watch.armed)
        test_case.width = 100
        waitForRendering(test_case)
        compare(shown_spy.count, 1, "told once per arming")
    }

    // Under a threaded render loop the swap of a frame synced before the
    // arming may reach the interface thread after it: that frame does not
    // show what changed, and only the next one counts.
    function test_a_frame_synced_before_the_arming_does_not_count() {
        const watch = made_idle()
        const window = watch.Window.window
        verify(watch.arm())
        window.frameSwapped()
        compare(shown_spy.count, 0)
        verify(watch.armed)
        window.beforeSynchronizing()
        window.frameSwapped()
        tryCompare(shown_spy, "count", 1)
    }

    function test_a_disarmed_watch_tells_nothing() {
        const watch = made_idle()
        verify(watch.arm())
        watch.disarm()
        test_case.width = 101
        waitForRendering(test_case)
        compare(shown_spy.count, 0)
        test_case.width = 100
    }

    function test_outside_a_window_it_cannot_be_armed() {
        const watch = createTemporaryObject(watch_component, null)
        verify(!watch.arm())
        verify(!watch.armed)
    }
}

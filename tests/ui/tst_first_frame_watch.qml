import QtQuick
import QtTest
import Zendrift.Common

TestCase {
    id: test_case

    name: "FirstFrameWatch"
    when: windowShown

    Component { id: watch_component; FirstFrameWatch {} }

    // Never shown, so it draws no frame of its own: the test plays the
    // render loop's signals.
    Window { id: hidden_window; visible: false }

    // Under a threaded render loop the swap of a frame synced before a page
    // was made may reach the interface thread after it: that frame does not
    // hold the page, and only the next one counts for it.
    function test_only_a_frame_synced_after_the_item_was_made_counts() {
        const early = createTemporaryObject(watch_component, hidden_window.contentItem)
        hidden_window.beforeSynchronizing()
        const late = createTemporaryObject(watch_component, hidden_window.contentItem)
        verify(!early.drawn)
        hidden_window.frameSwapped()
        tryVerify(() => early.drawn, 1000, "the frame synced after it was made")
        verify(!late.drawn, "a frame synced before it was made")
        hidden_window.beforeSynchronizing()
        hidden_window.frameSwapped()
        tryVerify(() => late.drawn, 1000, "the next frame")
    }

    function test_outside_a_window_it_is_drawn_at_once() {
        const watch = createTemporaryObject(watch_component, null)
        verify(watch.drawn)
    }
}

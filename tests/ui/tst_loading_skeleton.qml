import QtQuick
import QtQuick.Layouts
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "LoadingSkeleton"
    when: windowShown
    visible: true
    width: 600
    height: 700

    Component {
        id: skeleton_component

        LoadingSkeleton {
            width: 400
            height: 300
        }
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
    }

    function bars_of(skeleton) {
        const repeater = findChild(skeleton, "bars")
        const bars = []
        for (let i = 0; i < repeater.count; ++i)
            bars.push(repeater.itemAt(i))
        return bars
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function test_bars_are_packed_from_the_top_data() {
        return [
            { tag: "4 rows in 300 px", rows: 4, tops: [0, 44, 88, 132], height: 168 },
            { tag: "default 8 rows", rows: undefined, tops: [0, 44, 88, 132, 176, 220, 264, 308], height: 344 },
            { tag: "12 rows", rows: 12, tops: [0, 44, 88, 132, 176, 220, 264, 308, 352, 396, 440, 484], height: 520 },
            { tag: "1 row", rows: 1, tops: [0], height: 36 },
            { tag: "no row", rows: 0, tops: [], height: 0 },
            { tag: "negative rows", rows: -3, tops: [], height: 0 },
        ]
    }

    function test_bars_are_packed_from_the_top(data) {
        const properties = data.rows === undefined ? {} : { rows: data.rows }
        const skeleton = createTemporaryObject(skeleton_component, test_case, properties)
        const bars = bars_of(skeleton)
        compare(bars.length, data.tops.length)
        for (let i = 0; i < bars.length; ++i) {
            compare(bars[i].mapToItem(skeleton, 0, 0).y, data.tops[i], "bar " + i)
            compare(bars[i].x, 0)
            compare(bars[i].width, 400)
            compare(bars[i].height, 36)
        }
        compare(skeleton.implicitHeight, data.height)
        compare(skeleton.Layout.minimumHeight, data.height)
        compare(skeleton.Layout.preferredHeight, data.height)
        compare(skeleton.implicitWidth, 0)
        compare(skeleton.Layout.minimumWidth, 0)
    }

    function test_bars_span_the_width_they_are_given() {
        const skeleton = createTemporaryObject(skeleton_component, test_case, { rows: 2, width: 0 })
        for (const bar of bars_of(skeleton))
            compare(bar.children[0].width, 0)
        skeleton.width = 250
        for (const bar of bars_of(skeleton)) {
            compare(bar.width, 250)
            compare(bar.children[0].width, 250)
            compare(bar.children[0].height, 36)
            compare(bar.children[0].radius, 3)
        }
    }

    function test_the_pulse_follows_its_curve_data() {
        return [
            { tag: "0 ms", t: 0, opacity: 0.55 },
            { tag: "350 ms", t: 350, opacity: 0.55 + 0.45 * Math.SQRT1_2 },
            { tag: "700 ms", t: 700, opacity: 1 },
            { tag: "1050 ms", t: 1050, opacity: 0.55 + 0.45 * Math.SQRT1_2 },
            { tag: "1400 ms", t: 1400, opacity: 0.55 },
            { tag: "2100 ms", t: 2100, opacity: 1 },
            { tag: "2800 ms", t: 2800, opacity: 0.55 },
        ]
    }

    function test_the_pulse_follows_its_curve(data) {
        fuzzyCompare(AnimationClock.pulse_at(data.t), data.opacity, 1e-9)
    }

    function test_bars_show_the_pulse_of_the_clock_and_it_moves() {
        const skeleton = createTemporaryObject(skeleton_component, test_case, { rows: 3 })
        const seen = []
        for (let sample = 0; sample < 6; ++sample) {
            const before = AnimationClock.time_ms
            tryVerify(() => AnimationClock.time_ms >= before + 120, 5000, "the clock moves on")
            const expected = AnimationClock.pulse_at(AnimationClock.time_ms)
            for (const bar of bars_of(skeleton))
                fuzzyCompare(bar.opacity, expected, 1e-6)
            verify(expected >= 0.55 && expected <= 1)
            seen.push(expected)
        }
        verify(seen.some((value) => Math.abs(value - seen[0]) > 0.01), "the pulse never changed: " + seen)
    }

    function test_a_later_skeleton_pulses_in_phase_with_an_earlier_one() {
        const early = createTemporaryObject(skeleton_component, test_case, { rows: 2 })
        // Waits on the clock itself: a busy machine may run the timer late.
        tryVerify(() => AnimationClock.time_ms >= 300, 5000, "the clock reaches 300 ms")
        const late = createTemporaryObject(skeleton_component, test_case, { rows: 2, y: 350 })
        // The late one joins the running phase instead of starting at 0.55.
        for (let sample = 0; sample < 5; ++sample) {
            const reference = bars_of(early)[0].opacity
            for (const bar of bars_of(early).concat(bars_of(late)))
                compare(bar.opacity, reference)
            const before = AnimationClock.time_ms
            tryVerify(() => AnimationClock.time_ms >= before + 90, 5000, "the clock moves on")
        }
    }

    function test_the_clock_runs_only_while_a_skeleton_exists() {
        // Skeletons of earlier tests are destroyed on a later turn of the loop.
        tryCompare(AnimationClock, "holders", 0)
        compare(AnimationClock.running, false)
        const first = createTemporaryObject(skeleton_component, test_case, { rows: 0 })
        const second = createTemporaryObject(skeleton_component, test_case, { rows: 4 })
        compare(AnimationClock.holders, 2)
        verify(AnimationClock.running)
        first.destroy()
        tryCompare(AnimationClock, "holders", 1)
        verify(AnimationClock.running)
        second.destroy()
        tryCompare(AnimationClock, "holders", 0)
        compare(AnimationClock.running, false)
        const stopped_at = AnimationClock.time_ms
        // Checks that the stopped clock does not move within a bound.
        wait(150)
        compare(AnimationClock.time_ms, stopped_at)
    }

    function test_a_skeleton_inside_a_destroyed_page_releases_the_clock() {
        const page = createTemporaryQmlObject(
            "import QtQuick; import Zendrift.Common; Item { Loader { active: true; " +
            "sourceComponent: Column { LoadingSkeleton { rows: 2; width: 100 } LoadingSkeleton { rows: 3; width: 100 } } } }",
            test_case)
        tryCompare(AnimationClock, "holders", 2)
        page.children[0].active = false
        tryCompare(AnimationClock, "holders", 0)
        compare(AnimationClock.running, false)
    }

    function test_the_bar_colour_follows_the_appearance_and_keeps_the_pulse() {
        const skeleton = createTemporaryObject(skeleton_component, test_case, { rows: 1 })
        const bar = bars_of(skeleton)[0]
        same_colour(bar.children[0].color, "#1A16130F", "day")
        TestHooks.set(Theme, "is_night", true)
        same_colour(bar.children[0].color, "#1FF4E9D3", "night")
        fuzzyCompare(bar.opacity, AnimationClock.pulse_at(AnimationClock.time_ms), 1e-6)
    }
}

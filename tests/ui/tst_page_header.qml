import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "PageHeader"
    when: windowShown
    visible: true
    width: 600
    height: 300

    Component { id: ornament_component; HeaderBars {} }

    function cleanup() {
        Navigation.current_page = 0
        TestHooks.set(Theme, "is_night", false)
    }

    function bars(ornament) {
        return Array.from(ornament.children).filter((child) => child instanceof Rectangle)
    }

    function test_bars_form_a_staircase_data() {
        return [
            { tag: "plain", mirrored: false, xs: [0, 0, 0, 0] },
            { tag: "mirrored", mirrored: true, xs: [0, 7.3333335, 14.666667, 22] },
        ]
    }

    function test_bars_form_a_staircase(data) {
        const ornament = createTemporaryObject(ornament_component, test_case, { mirrored: data.mirrored })
        compare([ornament.width, ornament.height], [44, 20])
        const found = bars(ornament)
        compare(found.length, 4)
        const widths = [44, 36.666668, 29.333334, 22]
        for (let i = 0; i < 4; ++i) {
            fuzzyCompare(found[i].width, widths[i], 0.0001)
            fuzzyCompare(found[i].x, data.xs[i], 0.0001)
            compare(found[i].y, 6 * i)
            compare(found[i].height, 2)
            verify(Qt.colorEqual(found[i].color, "#C2B6A0"))
        }
    }

    function test_bars_keep_their_fill_in_both_appearances() {
        const ornament = createTemporaryObject(ornament_component, test_case)
        TestHooks.set(Theme, "is_night", true)
        for (const bar of bars(ornament))
            verify(Qt.colorEqual(bar.color, "#C2B6A0"))
    }

    function test_tint_by_page_and_appearance_data() {
        return [
            { tag: "0", page: 0, night: "#22323D", day: "#B5C7D2" },
            { tag: "1", page: 1, night: "#3A2E1B", day: "#D8B982" },
            { tag: "2", page: 2, night: "#31293B", day: "#C8B8D3" },
            { tag: "3", page: 3, night: "#2B3421", day: "#BAC79D" },
            { tag: "4", page: 4, night: "#33302A", day: "#D2CAB6" },
            { tag: "9", page: 9, night: "#33302A", day: "#D2CAB6" },
        ]
    }

    function test_tint_by_page_and_appearance(data) {
        Navigation.current_page = data.page
        verify(Qt.colorEqual(PageAccent.tint, data.day), "day " + PageAccent.tint)
        TestHooks.set(Theme, "is_night", true)
        verify(Qt.colorEqual(PageAccent.tint, data.night), "night " + PageAccent.tint)
    }
}

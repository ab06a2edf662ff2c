import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    name: "ThemeColors"

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
    }

    function test_pairs_follow_the_appearance_data() {
        return [
            { tag: "text", day: "#16130F", night: "#F1E6D0" },
            { tag: "fill_strong", day: "#C7F4E9D3", night: "#21F4E9D3" },
            { tag: "win", day: "#0E5233", night: "#7FE3B4" },
            { tag: "backdrop", day: "#8016130F", night: "#A6000000" },
            { tag: "page_tint_other", day: "#D2CAB6", night: "#33302A" },
            { tag: "item_tint_other", day: "#DCCBEE", night: "#493365" },
        ]
    }

    function test_pairs_follow_the_appearance(data) {
        verify(Qt.colorEqual(ThemeColors[data.tag], data.day), "day " + ThemeColors[data.tag])
        TestHooks.set(Theme, "is_night", true)
        verify(Qt.colorEqual(ThemeColors[data.tag], data.night), "night " + ThemeColors[data.tag])
    }

    function test_fixed_colours_stay_data() {
        return [
            { tag: "base_dark", value: "#16130F" },
            { tag: "text_bright", value: "#F4E9D3" },
            { tag: "accent", value: "#70F8C1" },
            { tag: "window_background", value: "#15171B" },
            { tag: "page_accent_other", value: "#BEBBB3" },
            { tag: "sidebar_shade", value: "#2E15171B" },
        ]
    }

    function test_fixed_colours_stay(data) {
        verify(Qt.colorEqual(ThemeColors[data.tag], data.value), "day " + ThemeColors[data.tag])
        TestHooks.set(Theme, "is_night", true)
        verify(Qt.colorEqual(ThemeColors[data.tag], data.value), "night " + ThemeColors[data.tag])
    }
}

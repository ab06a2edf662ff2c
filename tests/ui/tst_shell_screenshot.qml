import QtQuick
import QtTest
import Zendrift
import Zendrift.Common
import Zendrift.Globals

// The shell as drawn: pixels of the real window where the colours are fixed.
TestCase {
    id: test_case

    name: "ShellScreenshot"
    when: windowShown
    visible: true

    Component { id: window_component; Main {} }

    function cleanup() {
        Navigation.current_page = 0
        BuildViewState.build_open = false
        TestHooks.set(Theme, "is_night", false)
        TestHooks.set(Navigation, "update_available", false)
        TestHooks.set(Navigation, "my_profile_set", false)
        TestHooks.set(AppInfo, "language_index", 0)
    }

    // Software rendering may round a channel by one step.
    function pixel_close(image, x, y, expected) {
        const actual = image.pixel(x, y)
        if (actual === undefined)
            return false
        const want = Qt.color(expected)
        const close = (a, b) => Math.abs(a - b) <= 2 / 255
        return close(actual.r, want.r) && close(actual.g, want.g) && close(actual.b, want.b) && close(actual.a, 1)
    }

    function check_pixel(image, x, y, expected, what) {
        verify(pixel_close(image, x, y, expected),
               what + " at " + x + "," + y + ": " + image.pixel(x, y) + ", expected " + expected)
    }

    // The middle row of an entry, in window coordinates.
    function entry_middle_y(window, page) {
        const entry = findChild(window.contentItem, "sidebar_entry_" + page)
        return entry.mapToItem(null, 0, 31).y
    }

    function test_shell_colours_data() {
        return [
            { tag: "Profil, day", page: 0, night: false, other: 1, active_pill: "#5DB7DE", other_pill: "#F2AE2B", tint: "#B5C7D2" },
            { tag: "Profil, night", page: 0, night: true, other: 1, active_pill: "#5DB7DE", other_pill: "#F2AE2B", tint: "#22323D" },
            { tag: "Amis, night", page: 3, night: true, other: 0, active_pill: "#A0D658", other_pill: "#5DB7DE", tint: "#2B3421" },
            { tag: "Paramètres, day", page: 4, night: false, other: 5, active_pill: "#BEBBB3", other_pill: "#BEBBB3", tint: "#D2CAB6" },
        ]
    }

    function test_shell_colours(data) {
        TestHooks.set(Theme, "is_night", data.night)
        Navigation.current_page = data.page
        const window = createTemporaryObject(window_component, test_case)
        window.show()
        tryVerify(() => window.visible && window.width === 1280 && window.height === 800)
        const strip = findChild(window.contentItem, "accent_strip")
        const background = findChild(window.contentItem, "content_background")
        tryVerify(() => Qt.colorEqual(strip.color, PageAccent.accent) && Qt.colorEqual(background.color, PageAccent.tint))
        // The pills' slide and the window's first layout: the checks below
        // are read again on fresh grabs until every pixel is drawn as it ends.
        const checks = () => {
            const active_y = entry_middle_y(window, data.page)
            const other_y = entry_middle_y(window, data.other)
            return [
                // The sidebar draws no fill: the window's background shows between
                // the two groups of entries and left of every pill, in both
                // appearances.
                [50, 500, "#15171B", "sidebar filler"],
                [6, active_y, "#15171B", "left of the active pill"],
                [16, active_y, data.active_pill, "active pill"],
                [100, active_y, data.active_pill, "right end of the active pill"],
                [16, other_y, "#15171B", "left of an inactive pill"],
                [26, other_y, data.other_pill, "inactive pill"],
                [104, 400, data.active_pill, "accent strip, left edge"],
                [111, 10, data.active_pill, "accent strip, right edge"],
                // In the page's left margin, where the page draws nothing.
                [124, 400, data.tint, "page tint"],
                [1275, 795, data.tint, "page tint, lower right"],
            ]
        }
        let image = null
        tryVerify(() => {
            image = grabImage(window.contentItem)
            return image.width === 1280 && image.height === 800
                && checks().every(check => pixel_close(image, check[0], check[1], check[2]))
        }, 5000, "the shell drawn in its colours")
        compare([image.width, image.height], [1280, 800])
        for (const check of checks())
            check_pixel(image, check[0], check[1], check[2], check[3])
    }
}

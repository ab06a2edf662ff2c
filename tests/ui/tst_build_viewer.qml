import QtQuick
import QtQuick.Layouts
import QtTest
import Zendrift.Build
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "BuildViewer"
    when: windowShown
    visible: true
    width: 1168
    height: 800

    // Stands for the window's own key handling beneath the overlay.
    Component {
        id: host_component

        FocusScope {
            property int escapes: 0

            width: 1168
            height: 800
            focus: true
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Escape)
                    ++escapes
            }

            // The page beneath scrolls, as the hero pages do.
            Flickable {
                objectName: "page_scroll"
                anchors.fill: parent
                contentHeight: 3000
                boundsBehavior: Flickable.StopAtBounds

                BuildsBlock {
                    objectName: "block"
                    width: 600
                    height: implicitHeight
                    builds: PlayerState.player_hero_builds
                    title: "BUILDS"
                    on_player_page: true
                }
            }

            Loader {
                objectName: "overlay"
                anchors.fill: parent
                active: BuildViewState.build_open
                sourceComponent: BuildViewer {}
            }
        }
    }

    function cleanup() {
        BuildViewState.build_open = false
        BuildViewState.build = null
        TestHooks.set(PlayerState, "player_hero_builds", [])
        TestHooks.set(AppInfo, "language_index", 0)
        TestHooks.set(Theme, "is_night", false)
    }

    function items(count, prefix) {
        const rows = []
        for (let i = 0; i < count; ++i)
            rows.push({ icon: "", name: prefix + " " + i })
        return rows
    }

    function build(name, values) {
        return Object.assign({ name: name, description: "Rush health.", matches_text: "1", matches: 1, players_text: "3",
                               win_rate_text: "55,0 %", win_fraction: 0.55, preview_icons: [{ icon: "" }],
                               sections: [{ name: "Début", items: items(9, name) }, { name: "", items: [] }] },
                             values || {})
    }

    function show(builds) {
        TestHooks.set(PlayerState, "player_hero_builds", builds)
        const host = createTemporaryObject(host_component, test_case)
        host.forceActiveFocus()
        TestHooks.frame_shown(host)
        return host
    }

    function entries(host) {
        return findChild(host, "block").entry_items
    }

    function open(host, index) {
        mouseClick(entries(host)[index])
        tryVerify(() => findChild(host, "overlay").item !== null, 1000, "the overlay opens")
        const viewer = findChild(host, "overlay").item
        TestHooks.frame_shown(viewer)
        return viewer
    }

    function cells_of(section) {
        return Array.prototype.filter.call(findChild(section, "grid").children, child => child.objectName === "item_cell")
    }

    function sections_of(viewer) {
        const column = findChild(viewer, "content_column")
        return Array.prototype.filter.call(column.children, child => child.objectName === "build_section")
    }

    function section_summary(viewer) {
        return sections_of(viewer).map(section => [findChild(section, "title").text, findChild(section, "count_chip").text])
    }

    function test_a_card_opens_the_build_with_its_sections_and_counts() {
        const host = show([build("Tank"), build("Glass", { description: "", matches: 2, matches_text: "2" })])
        compare(findChild(entries(host)[0], "counts").text, "1 match")
        compare(findChild(entries(host)[1], "counts").text, "2 matchs")
        const viewer = open(host, 0)
        compare(findChild(viewer, "build_title").text, "Tank")
        compare(findChild(viewer, "counts_line").text, "55,0 % de victoires · 1 matchs")
        verify(findChild(viewer, "description").visible)
        compare(section_summary(viewer), [["DÉBUT", "9"], ["OBJETS", "0"]])
        // Four columns at this width: the ninth item starts the third row.
        const cells = cells_of(sections_of(viewer)[0])
        compare(cells.length, 9)
        compare([cells[8].x, cells[8].y], [0, 96])
        compare([cells[3].x, cells[3].y], [540, 0])
        compare(findChild(sections_of(viewer)[0], "grid").height, 144)
        compare(findChild(sections_of(viewer)[1], "grid").height, 0)
        compare(sections_of(viewer)[1].height, 36)
        compare(findChild(cells[0], "name").textFormat, Text.PlainText)
    }

    // The builds after the first two are made once a frame is drawn, in the
    // places they keep until then: the card keeps its height.
    function test_later_builds_keep_their_place_until_they_are_made() {
        TestHooks.set(PlayerState, "player_hero_builds",
                      [build("A"), build("B"), build("C", { preview_icons: [{ icon: "" }, { icon: "" }, { icon: "" }] }),
                       build("D")])
        const host = createTemporaryObject(host_component, test_case)
        const block = findChild(host, "block")
        const made = () => block.entry_items.map(entry => entry.made)
        compare(made(), [true, true, false, false])
        compare(findChild(block.entry_items[2], "title"), null)
        const places = () => block.entry_items.map(entry => [entry.y, entry.height, entry.Layout.minimumWidth])
        const before = places()
        const height_before = block.implicitHeight
        verify(before[2][1] > 0, "a build still to make keeps its height")
        tryCompare(block.entry_items[3], "made", true)
        compare(places(), before)
        compare(block.implicitHeight, height_before)
        compare(findChild(block.entry_items[2], "title").text, "C")
        compare(findChild(block.entry_items[2], "tiles").count, 3)
        mouseClick(block.entry_items[3])
        tryVerify(() => findChild(host, "overlay").item !== null, 1000, "the last build opens")
        compare(findChild(findChild(host, "overlay").item, "build_title").text, "D")
    }

    function test_columns_follow_the_overlay_width_data() {
        return [
            { tag: "455", width: 455, columns: 1 },
            { tag: "456", width: 456, columns: 2 },
            { tag: "635", width: 635, columns: 2 },
            { tag: "636", width: 636, columns: 3 },
            { tag: "815", width: 815, columns: 3 },
            { tag: "816", width: 816, columns: 4 },
            { tag: "very narrow", width: 60, columns: 1 },
        ]
    }

    function test_columns_follow_the_overlay_width(data) {
        const host = show([build("Tank")])
        const viewer = open(host, 0)
        host.width = data.width
        compare(viewer.columns, data.columns)
        const cells = cells_of(sections_of(viewer)[0])
        compare(cells[1].x, data.columns > 1 ? 180 : 0)
        compare(findChild(sections_of(viewer)[0], "grid").height, Math.ceil(9 / data.columns) * 48)
    }

    // The mend: the builds arrive afresh while the overlay is open.
    function test_a_fresh_copy_of_the_builds_changes_nothing_the_open_viewer_shows() {
        const host = show([build("Tank")])
        const viewer = open(host, 0)
        const before = section_summary(viewer)
        TestHooks.set(PlayerState, "player_hero_builds", [build("Other", { sections: [] })])
        // The replaced model is deleted later, on the next turn of the event
        // loop (wait(0) runs one, deletions included), and nothing refers to
        // the old rows but the overlay's copy.
        wait(0)
        gc()
        wait(0)
        compare(findChild(viewer, "build_title").text, "Tank")
        compare(section_summary(viewer), before)
        const first = cells_of(sections_of(viewer)[0])
        compare(findChild(first[8], "name").text, "Tank 8")
        compare(findChild(entries(host)[0], "title").text, "Other")
    }

    function test_opening_the_same_build_twice_keeps_the_record_and_a_fresh_copy_replaces_it() {
        const host = show([build("Tank")])
        open(host, 0)
        const kept = BuildViewState.build
        BuildViewState.build_open = false
        tryCompare(findChild(host, "overlay"), "item", null)
        open(host, 0)
        verify(BuildViewState.build === kept, "an equal record is left in place")
        BuildViewState.build_open = false
        TestHooks.set(PlayerState, "player_hero_builds", [build("Tank")])
        // One turn of the event loop: the closed overlay and the replaced model go.
        wait(0)
        open(host, 0)
        verify(BuildViewState.build !== kept, "the same texts with other models are another build")
    }

    function test_escape_closes_the_viewer_only() {
        const host = show([build("Tank")])
        const viewer = open(host, 0)
        verify(findChild(viewer, "key_scope").activeFocus, "the overlay takes the keyboard at once")
        keyClick(Qt.Key_Escape)
        verify(!BuildViewState.build_open)
        compare(host.escapes, 0)
        tryCompare(findChild(host, "overlay"), "item", null)
        host.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        compare(host.escapes, 1)
        compare(BuildViewState.build.name, "Tank", "closing keeps the last build")
    }

    function test_the_other_ways_of_closing_and_a_click_on_the_panel_data() {
        return [
            { tag: "close button", target: "close_button", closes: true },
            { tag: "backdrop", target: "backdrop", closes: true },
            { tag: "panel", target: "panel", closes: false },
        ]
    }

    function test_the_other_ways_of_closing_and_a_click_on_the_panel(data) {
        const host = show([build("Tank", { description: "", sections: [] })])
        const viewer = open(host, 0)
        const target = findChild(viewer, data.target)
        if (data.target === "backdrop")
            mouseClick(target, 10, 10)
        else if (data.target === "panel")
            mouseClick(target, target.width - 30, target.height - 10)
        else
            mouseClick(target)
        compare(BuildViewState.build_open, !data.closes)
    }

    function test_an_empty_build_and_the_english_texts() {
        TestHooks.set(AppInfo, "language_index", 1)
        const host = show([build("", { description: "", win_rate_text: "", matches_text: "", sections: [] })])
        const viewer = open(host, 0)
        compare(findChild(viewer, "build_title").text, "")
        compare(findChild(viewer, "counts_line").text, " won ·  matches")
        verify(!findChild(viewer, "description").visible)
        compare(sections_of(viewer).length, 0)
        compare(findChild(viewer, "close_button").label, "Close the build")
        compare(findChild(viewer, "content_column").height, 0)
        compare(findChild(viewer, "panel").height, findChild(viewer, "header_row").height + 72)
    }

    function test_a_long_build_scrolls_inside_a_panel_24_px_from_the_edges() {
        const host = show([build("Tank", { sections: [{ name: "a", items: items(40, "x") }, { name: "b", items: items(40, "y") }] })])
        const viewer = open(host, 0)
        const panel = findChild(viewer, "panel")
        compare([panel.x, panel.y, panel.width, panel.height], [(1168 - 808) / 2, 24, 808, 800 - 48])
        verify(findChild(viewer, "scroll_area").contentHeight > findChild(viewer, "scroll_area").height)
        verify(findChild(viewer, "thumb"), "the scrollbar shows")
    }

    // The open overlay takes every wheel event: only its own scroll area
    // moves, and the page beneath stays where it was.
    function test_the_wheel_never_scrolls_the_page_beneath_data() {
        return [
            { tag: "over the backdrop", target: "backdrop", long_build: false },
            { tag: "over a panel whose content fits", target: "panel", long_build: false },
            { tag: "over a long build's sections", target: "scroll_area", long_build: true },
        ]
    }

    function test_the_wheel_never_scrolls_the_page_beneath(data) {
        const sections = data.long_build ? [{ name: "a", items: items(40, "x") }, { name: "b", items: items(40, "y") }]
                                         : [{ name: "a", items: items(3, "x") }]
        const host = show([build("Tank", { sections: sections })])
        const page = findChild(host, "page_scroll")
        // Without the overlay, the same wheel moves the page.
        mouseWheel(page, 700, 400, 0, -120)
        tryVerify(() => page.contentY > 0 && !page.moving, 5000, "the page scrolls under the wheel")
        const before = page.contentY
        const viewer = open(host, 0)
        const target = findChild(viewer, data.target)
        const scroll_area = findChild(viewer, "scroll_area")
        mouseWheel(target, 10, 10, 0, -120)
        if (data.long_build)
            tryVerify(() => scroll_area.contentY > 0 && !scroll_area.moving, 5000, "the build scrolls")
        else
            compare(scroll_area.contentY, 0)
        verify(!page.moving, "the page beneath moves")
        compare(page.contentY, before)
    }
}

import QtQuick
import QtTest
import Zendrift
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "PageLayout"
    when: windowShown
    visible: true
    width: 1500
    height: 900

    Component {
        id: layout_component

        PageLayout {
            title: "PROFIL"
            subtitle: "FICHES DE JOUEURS · RANG · HÉROS JOUÉS"
        }
    }

    Component {
        id: with_content_component

        PageLayout {
            Item { objectName: "own" }
        }
    }

    Component { id: host_component; Item {} }
    Component { id: history_component; HistoryPage {} }

    function cleanup() {
        TestHooks.set(AppInfo, "language_index", 0)
    }

    function make(properties) {
        const page = createTemporaryObject(layout_component, test_case, properties)
        TestHooks.frame_shown(page)
        return page
    }

    function test_cells_and_content_column_data() {
        // Page widths: a 1080 × 700 window leaves 968 px, 1280 × 800 leaves
        // 1168 px, a 1500 px page area leaves 1492 px.
        return [
            { tag: "1080x700, 1180", w: 968, h: 700, maxw: 1180, column: 904, cell: 562 },
            { tag: "1080x700, 640", w: 968, h: 700, maxw: 640, column: 640, cell: 562 },
            { tag: "1280x800, 1180", w: 1168, h: 800, maxw: 1180, column: 1104, cell: 662 },
            { tag: "1280x800, 640", w: 1168, h: 800, maxw: 640, column: 640, cell: 662 },
            { tag: "1500 area, 1180", w: 1492, h: 800, maxw: 1180, column: 1180, cell: 662 },
            { tag: "1252 area, 1180", w: 1244, h: 800, maxw: 1180, column: 1180, cell: 662 },
        ]
    }

    function test_cells_and_content_column(data) {
        const page = make({ width: data.w, height: data.h, content_maximum_width: data.maxw })
        const header = findChild(page, "header_cell")
        compare([header.x, header.y, header.width, header.height], [32, 24, data.w - 64, 66])
        const cell = findChild(page, "content_cell")
        compare([cell.x, cell.y, cell.width, cell.height], [32, 114, data.w - 64, data.cell])
        const column = findChild(page, "content_column")
        // Left-aligned in its cell, never centred.
        compare([column.x, column.y, column.width, column.height], [0, 0, data.column, data.cell])
        compare(column.mapToItem(page, 0, 0).x, 32)
        const frame = findChild(page, "page_frame")
        compare([frame.x, frame.y, frame.height], [0, 0, 66])
    }

    function test_ornament_hugs_the_top_right_corner_data() {
        return [ { tag: "968", w: 968 }, { tag: "1492", w: 1492 } ]
    }

    function test_ornament_hugs_the_top_right_corner(data) {
        const page = make({ width: data.w, height: 700 })
        const clip = findChild(page, "ornament_clip")
        compare([clip.x, clip.y, clip.width, clip.height], [0, 0, data.w, 700])
        verify(clip.clip)
        const ornament = findChild(page, "ornament")
        compare([ornament.x, ornament.y, ornament.width, ornament.height], [data.w - 276, -230, 460, 460])
        // Behind everything else: the first child of the page.
        compare(page.children[0], clip)
        compare(ornament.Accessible.role, Accessible.Graphic)
    }

    function test_header_width_rule_data() {
        return [
            { tag: "prefers 444 in 904", cell: 904, preferred: 444, maximum: Infinity, minimum: 200, width: 444 },
            { tag: "prefers more than the cell", cell: 904, preferred: 1200, maximum: Infinity, minimum: 300, width: 904 },
            { tag: "own maximum caps", cell: 904, preferred: 800, maximum: 600, minimum: 300, width: 600 },
            { tag: "never below the minimum", cell: 100, preferred: 444, maximum: Infinity, minimum: 300, width: 300 },
            { tag: "minimum over maximum", cell: 904, preferred: 800, maximum: 200, minimum: 300, width: 300 },
        ]
    }

    function test_header_width_rule(data) {
        const page = make({ width: 968, height: 700 })
        compare(page.header_width(data.cell, data.preferred, data.maximum, data.minimum), data.width)
    }

    function test_header_hugs_its_title_block_data() {
        return [
            { tag: "short title", w: 968, title: "AMIS" },
            { tag: "wide page", w: 1492, title: "AMIS" },
            { tag: "narrow page", w: 300, title: "PARAMÈTRES" },
        ]
    }

    function test_header_hugs_its_title_block(data) {
        const page = make({ width: data.w, height: 700, title: data.title, subtitle: "" })
        const frame = findChild(page, "page_frame")
        const cell = data.w - 64
        compare(frame.width, Math.max(Math.min(cell, frame.preferred_width), frame.minimum_width))
        if (frame.preferred_width < cell)
            compare(frame.width, Math.ceil(findChild(frame, "title").implicitWidth) + 144)
    }

    function test_content_cell_height_rule_data() {
        return [
            { tag: "700 high", h: 700, minimum: 0, maximum: Infinity, height: 562 },
            { tag: "800 high", h: 800, minimum: 0, maximum: Infinity, height: 662 },
            { tag: "content needs more", h: 700, minimum: 600, maximum: Infinity, height: 600 },
            { tag: "content caps", h: 800, minimum: 0, maximum: 400, height: 400 },
            { tag: "maximum below minimum", h: 800, minimum: 500, maximum: 300, height: 500 },
            { tag: "page lower than its frame", h: 100, minimum: 0, maximum: Infinity, height: 0 },
        ]
    }

    function test_content_cell_height_rule(data) {
        const page = make({ width: 968, height: data.h, content_minimum_height: data.minimum,
                            content_maximum_height: data.maximum })
        compare(page.content_cell_height(data.h, data.minimum, data.maximum), data.height)
        compare(findChild(page, "content_cell").height, data.height)
        compare(findChild(page, "content_column").height, data.height)
    }

    function test_resizing_follows_at_once() {
        const page = make({ width: 968, height: 700 })
        const column = findChild(page, "content_column")
        compare(column.width, 904)
        page.width = 1492
        page.height = 800
        compare(column.width, 1180)
        compare(column.height, 662)
        compare(findChild(page, "ornament").x, 1492 - 276)
    }

    function test_content_goes_into_the_column() {
        const page = createTemporaryObject(with_content_component, test_case, { width: 968, height: 700 })
        compare(findChild(page, "own").parent, findChild(page, "content_column"))
    }

    function test_history_page_fills_its_holder_data() {
        return [
            { tag: "1080x700", w: 968, h: 700, column: 904, language: 0, title: "HISTORIQUE",
              subtitle: "TOUS LES MATCHS · DU PLUS RÉCENT AU PLUS ANCIEN" },
            { tag: "1280x800", w: 1168, h: 800, column: 1104, language: 1, title: "HISTORY",
              subtitle: "EVERY MATCH · MOST RECENT FIRST" },
        ]
    }

    function test_history_page_fills_its_holder(data) {
        TestHooks.set(AppInfo, "language_index", data.language)
        const host = createTemporaryObject(host_component, test_case, { width: data.w, height: data.h })
        const page = history_component.createObject(host)
        TestHooks.frame_shown(page)
        compare([page.width, page.height], [data.w, data.h])
        compare(findChild(page, "content_column").width, data.column)
        const frame = findChild(page, "page_frame")
        compare(frame.title, data.title)
        compare(frame.subtitle, data.subtitle)
    }
}

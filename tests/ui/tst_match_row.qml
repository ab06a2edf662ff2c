import QtQuick
import QtTest
import Zendrift.History

TestCase {
    id: test_case

    name: "MatchRow"
    when: windowShown
    visible: true
    width: 1300
    height: 400

    Component { id: table_component; MatchTable {} }
    Component { id: row_component; MatchRow {} }

    // The header's titles, left to right.
    function titles(table) {
        const header = findChild(table, "header")
        const line = Array.from(header.children).find((child) => child.children.length === 8)
        return Array.from(line.children).map((title) => ({ x: title.mapToItem(header, 0, 0).x, width: title.width }))
    }

    // The row's cells, left to right: the hero's, then each figure's.
    function cells(row) {
        const names = ["hero_cell", "queue", "result", "kda_line", "kda_ratio", "souls", "duration", "date"]
        return names.map((name, index) => {
            const found = findChild(row, name)
            // The badge keeps its own width inside its column.
            const cell = name === "result" ? found.parent : found
            return { x: cell.mapToItem(row, 0, 0).x, width: cell.width }
        })
    }

    function test_each_cell_sits_under_its_title_data() {
        return [
            { tag: "the widest table", width: 1190 },
            { tag: "a narrow window", width: 900 },
        ]
    }

    function test_each_cell_sits_under_its_title(data) {
        const table = createTemporaryObject(table_component, test_case, { width: data.width, height: 300 })
        const row = createTemporaryObject(row_component, test_case, { width: table.content_width })
        TestHooks.frame_shown(table)
        const heads = titles(table)
        const found = cells(row)
        compare(found.length, heads.length)
        for (let i = 0; i < heads.length; ++i) {
            compare(found[i].x, heads[i].x, "x of column " + i)
            compare(found[i].width, heads[i].width, "width of column " + i)
        }
        // The hero's name fills its cell after the picture and its gap.
        const name = findChild(row, "hero_name")
        compare(name.x, 40)
        compare(name.width, found[0].width - 40)
    }
}

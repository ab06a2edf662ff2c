import QtQuick
import QtTest
import Zendrift.Common

TestCase {
    id: test_case

    name: "IconSet"
    when: windowShown
    visible: true
    width: 200
    height: 200

    readonly property string icons: "qrc:/qt/qml/Zendrift/Common/icons/"
    readonly property var line_icons: [
        "icon_person", "icon_clock", "icon_sparkle", "icon_people", "icon_sliders", "icon_info",
        "icon_search", "icon_warning", "icon_retry", "icon_star_filled", "icon_star",
        "icon_chevron_down", "icon_chevron_up", "icon_chevron_left", "icon_check", "icon_close",
        "icon_swap", "icon_external", "icon_flame",
    ]

    Component { id: image_component; Image {} }
    Component { id: icon_component; StrokeIcon {} }

    // What shows through where a drawing is transparent.
    Rectangle {
        id: backdrop

        width: 100
        height: 100
        color: "#000000"
    }

    function shown(properties) {
        const item = createTemporaryObject(icon_component, backdrop, properties)
        TestHooks.frame_shown(item)
        return grabImage(item)
    }

    // Coverage of a white drawing over the black backdrop.
    function coverage(image, x, y) {
        return image.pixel(x, y).r
    }

    function test_every_drawing_loads_at_its_grid_size_data() {
        const rows = line_icons.map((name) => ({ tag: name, url: icons + name + ".svg", width: 24, height: 24 }))
        return rows.concat([
            { tag: "logo_mark", url: icons + "logo_mark.svg", width: 48, height: 48 },
            { tag: "ring_ornament", url: icons + "ring_ornament.svg", width: 460, height: 460 },
            { tag: "dot_tile_h", url: icons + "dot_tile_h.svg", width: 6, height: 2 },
            { tag: "dot_tile_v", url: icons + "dot_tile_v.svg", width: 2, height: 6 },
            { tag: "window icon", url: "qrc:/qt/qml/Zendrift/images/zendrift.svg", width: 64, height: 64 },
        ])
    }

    function test_every_drawing_loads_at_its_grid_size(data) {
        const image = createTemporaryObject(image_component, test_case, { source: data.url })
        compare(image.status, Image.Ready)
        compare(image.implicitWidth, data.width)
        compare(image.implicitHeight, data.height)
    }

    // Drawings that are their own mirror image: at every size the weight
    // of their pixels must sit on the square's middle line, which it does
    // not when the drawing is placed or scaled off-centre. (Antialiasing
    // does not draw a mirrored stroke pixel for pixel, so single pixels
    // are not compared.)
    function test_symmetric_icons_stay_centred_at_every_size_data() {
        const drawings = [
            { name: "icon_close", left_right: true, top_bottom: true },
            { name: "icon_sparkle", left_right: true, top_bottom: true },
            { name: "icon_info", left_right: true, top_bottom: false },
            { name: "icon_warning", left_right: true, top_bottom: false },
            { name: "icon_star", left_right: true, top_bottom: false },
            { name: "icon_chevron_down", left_right: true, top_bottom: false },
            { name: "icon_chevron_left", left_right: false, top_bottom: true },
        ]
        const rows = []
        for (const drawing of drawings) {
            for (const size of [16, 20, 24, 28, 40])
                rows.push(Object.assign({ tag: drawing.name + " at " + size, size: size }, drawing))
        }
        return rows
    }

    function test_symmetric_icons_stay_centred_at_every_size(data) {
        const image = shown({ size: data.size, color: "#FFFFFF", source: icons + data.name + ".svg" })
        compare(image.width, data.size)
        let weight = 0
        let sum_x = 0
        let sum_y = 0
        for (let y = 0; y < data.size; ++y) {
            for (let x = 0; x < data.size; ++x) {
                const here = coverage(image, x, y)
                weight += here
                sum_x += here * (x + 0.5)
                sum_y += here * (y + 0.5)
            }
        }
        verify(weight > data.size / 2, "the drawing is drawn: " + weight)
        if (data.left_right)
            verify(Math.abs(sum_x / weight - data.size / 2) < 0.2, "horizontal centre " + sum_x / weight)
        if (data.top_bottom)
            verify(Math.abs(sum_y / weight - data.size / 2) < 0.2, "vertical centre " + sum_y / weight)
    }

    function test_a_tinted_icon_draws_only_the_tint() {
        // #FFA391 over black: every pixel is the tint at some coverage, so
        // its channels keep the tint's proportions.
        const image = shown({ size: 28, color: "#FFA391", source: icons + "icon_people.svg" })
        let drawn = 0
        for (let y = 0; y < 28; ++y) {
            for (let x = 0; x < 28; ++x) {
                const pixel = image.pixel(x, y)
                const level = pixel.r
                if (level > 0.5)
                    ++drawn
                fuzzyCompare(pixel.g, level * 0xA3 / 0xFF, 0.02)
                fuzzyCompare(pixel.b, level * 0x91 / 0xFF, 0.02)
            }
        }
        verify(drawn > 28, "the drawing is drawn: " + drawn + " pixels")
    }

    function test_filled_and_outline_star_share_the_outline() {
        const outline = shown({ size: 40, color: "#FFFFFF", source: icons + "icon_star.svg" })
        const filled = shown({ size: 40, color: "#FFFFFF", source: icons + "icon_star_filled.svg" })
        const reach = (image) => {
            const box = { left: 40, top: 40, right: -1, bottom: -1 }
            for (let y = 0; y < 40; ++y) {
                for (let x = 0; x < 40; ++x) {
                    if (coverage(image, x, y) > 0.05) {
                        box.left = Math.min(box.left, x)
                        box.right = Math.max(box.right, x)
                        box.top = Math.min(box.top, y)
                        box.bottom = Math.max(box.bottom, y)
                    }
                }
            }
            return box
        }
        // Same extent: switching the drawings does not move the star.
        compare(reach(filled), reach(outline))
        for (let y = 0; y < 40; ++y) {
            for (let x = 0; x < 40; ++x)
                verify(coverage(filled, x, y) >= coverage(outline, x, y) - 0.05,
                       "the filled star covers the outline at " + x + "," + y)
        }
        // The star's middle (12, 12 in the grid) is empty only in the outline.
        verify(coverage(outline, 20, 20) < 0.05)
        verify(coverage(filled, 20, 20) > 0.95)
    }

    // Tiled at their own size, the dot tiles give one 2 px dot every 6 px
    // with nothing between: no gap in the pattern, no dot doubled.
    function test_dot_tiles_repeat_without_gaps_data() {
        return [
            { tag: "dot_tile_h", name: "dot_tile_h", width: 60, height: 2, along_x: true },
            { tag: "dot_tile_v", name: "dot_tile_v", width: 2, height: 60, along_x: false },
        ]
    }

    function test_dot_tiles_repeat_without_gaps(data) {
        const paper = createTemporaryObject(paper_component, test_case)
        const image = createTemporaryObject(image_component, paper, {
            source: icons + data.name + ".svg", fillMode: Image.Tile, width: data.width, height: data.height,
            horizontalAlignment: Image.AlignLeft, verticalAlignment: Image.AlignTop,
        })
        TestHooks.frame_shown(image)
        const grabbed = grabImage(image)
        for (let along = 0; along < 60; ++along) {
            const dot = along % 6 >= 2 && along % 6 < 4
            for (let across = 0; across < 2; ++across) {
                const pixel = data.along_x ? grabbed.pixel(along, across) : grabbed.pixel(across, along)
                // Black dots on white paper.
                compare(pixel.r < 0.5, dot, (dot ? "dot" : "gap") + " at " + along + "," + across)
            }
        }
    }

    Component { id: paper_component; Rectangle { width: 60; height: 60; color: "#FFFFFF" } }
}

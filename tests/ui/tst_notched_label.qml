import QtQuick
import QtQuick.Layouts
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "NotchedLabel"
    when: windowShown
    visible: true
    width: 600
    height: 300

    readonly property url drawing: Qt.resolvedUrl("data/square.svg")
    // Loud enough that no plate pixel can be mistaken for it.
    readonly property color backdrop_colour: "#FF00FF"

    Rectangle {
        id: backdrop

        x: 0
        y: 0
        width: 300
        height: 100
        color: test_case.backdrop_colour
    }

    Component {
        id: plate_component

        NotchedLabel { x: 20; y: 20 }
    }

    Component {
        id: row_component

        RowLayout {
            spacing: 0
            NotchedLabel { objectName: "in_row"; text: "MEILLEURS HÉROS" }
            Item { Layout.fillWidth: true }
        }
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
    }

    function make(properties) {
        const plate = createTemporaryObject(plate_component, backdrop, properties)
        TestHooks.frame_shown(plate)
        return plate
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function test_defaults() {
        const plate = make({ text: "TIER 1" })
        const label = findChild(plate, "label")
        compare(plate.height, 28)
        compare(label.height, 28)
        compare(label.y, 0)
        compare(label.font.family, "Jost")
        compare(label.font.weight, 700)
        compare(label.font.pixelSize, 15)
        compare(label.fontInfo.weight, 700)
        compare(label.horizontalAlignment, Text.AlignHCenter)
        compare(label.verticalAlignment, Text.AlignVCenter)
        compare(label.wrapMode, Text.NoWrap)
        same_colour(label.color, "#F4E9D3", "label")
        compare(label.Accessible.role, Accessible.StaticText)
        compare(label.Accessible.name, "TIER 1")
        verify(!findChild(plate, "icon").visible)
    }

    function test_row_of_icon_and_label_data() {
        return [
            { tag: "no icon, at its width", icon: false, extra: 0, width: 0, height: 28, icon_y: 6 },
            { tag: "no icon, wide plate", icon: false, extra: 0, width: 240, height: 28, icon_y: 6 },
            { tag: "icon, at its width", icon: true, extra: 20, width: 0, height: 28, icon_y: 6 },
            { tag: "icon, wide plate", icon: true, extra: 20, width: 240, height: 28, icon_y: 6 },
            { tag: "icon, tall plate", icon: true, extra: 20, width: 0, height: 44, icon_y: 14 },
            { tag: "icon, plate lower than the icon", icon: true, extra: 20, width: 0, height: 12, icon_y: 0 },
        ]
    }

    function test_row_of_icon_and_label(data) {
        const plate = make({ text: "POUR EXPERTS", icon: data.icon ? drawing : "", height: data.height })
        const label = findChild(plate, "label")
        const icon = findChild(plate, "icon")
        const text_width = label.implicitWidth
        compare(plate.implicitWidth, 24 + data.extra + text_width)
        if (data.width > 0)
            plate.width = data.width
        // Icon and label stay together in the middle of the padded row.
        const content = data.extra + text_width
        const start = 12 + Math.max(0, (plate.width - 24 - content) / 2)
        compare(icon.visible, data.icon)
        compare(label.width, text_width)
        compare(label.height, data.height)
        compare(label.x, start + data.extra)
        verify(!label.truncated)
        if (data.icon) {
            compare(icon.x, start)
            compare(icon.y, data.icon_y)
            compare(icon.width, 16)
            compare(icon.height, 16)
            same_colour(icon.color, "#70F8C1", "icon")
        }
    }

    function test_an_unreadable_icon_takes_no_cell() {
        const plate = make({ text: "TIER 2", icon: Qt.resolvedUrl("data/no_such_drawing.svg") })
        const label = findChild(plate, "label")
        verify(!findChild(plate, "icon").visible)
        compare(plate.implicitWidth, 24 + label.implicitWidth)
        compare(label.x, 12)
    }

    function test_a_narrow_plate_cuts_the_label_data() {
        return [
            { tag: "no icon", icon: false, extra: 0 },
            { tag: "icon", icon: true, extra: 20 },
        ]
    }

    function test_a_narrow_plate_cuts_the_label(data) {
        const plate = make({ text: "BUILDS LES PLUS JOUÉS", icon: data.icon ? drawing : "", width: 90 })
        const label = findChild(plate, "label")
        const preferred = plate.implicitWidth
        verify(preferred > 90)
        compare(plate.width, 90)
        compare(label.x, 12 + data.extra)
        compare(label.width, 90 - 24 - data.extra)
        verify(label.truncated)
        compare(label.lineCount, 1)
        compare(plate.implicitWidth, preferred)
    }

    function test_layout_constraints() {
        const row = createTemporaryObject(row_component, test_case, { width: 500 })
        const plate = findChild(row, "in_row")
        const label = findChild(plate, "label")
        TestHooks.frame_shown(row)
        // Never stretched by a wide row.
        compare(plate.width, 24 + label.implicitWidth)
        compare(plate.Layout.preferredWidth, 24 + label.implicitWidth)
        // It can shrink down to an ellipsis between its paddings, no further.
        verify(plate.Layout.minimumWidth > 24 && plate.Layout.minimumWidth < 24 + 20,
               "minimum " + plate.Layout.minimumWidth)
        const without_icon = plate.Layout.minimumWidth
        plate.icon = drawing
        compare(plate.Layout.minimumWidth, without_icon + 20)
        compare(plate.Layout.preferredWidth, 24 + 20 + label.implicitWidth)
    }

    function test_label_is_plain_text() {
        const plate = make({ text: "<b>X</b><br>Y" })
        const label = findChild(plate, "label")
        compare(label.text, "<b>X</b><br>Y")
        compare(label.lineCount, 1)
        compare(label.textFormat, Text.PlainText)
    }

    // Pixels of the plate, relative to its top-left corner.
    function pixel(image, plate, px, py) {
        return image.pixel(plate.x + px, plate.y + py)
    }

    function check_outline(image, plate, message) {
        const w = plate.width
        const h = plate.height
        const stroke = "#C2B6A0"
        const fill = "#16130F"
        // Straight edges run on whole pixels.
        same_colour(pixel(image, plate, Math.floor(w / 2), 0), stroke, message + " top edge")
        same_colour(pixel(image, plate, Math.floor(w / 2), h - 1), stroke, message + " bottom edge")
        same_colour(pixel(image, plate, 0, Math.floor(h / 2)), stroke, message + " left edge")
        same_colour(pixel(image, plate, w - 1, Math.floor(h / 2)), stroke, message + " right edge")
        same_colour(pixel(image, plate, 6, 0), stroke, message + " top edge near the cut")
        same_colour(pixel(image, plate, 0, h - 7), stroke, message + " left edge near the cut")
        // Inside, clear of the label.
        same_colour(pixel(image, plate, 4, Math.floor(h / 2)), fill, message + " fill")
        same_colour(pixel(image, plate, 6, 6), fill, message + " fill inside the corner")
        // The corners are scooped inwards: close to each corner point lies
        // the backdrop, where a rounded corner would be filled.
        same_colour(pixel(image, plate, 2, 2), backdrop_colour, message + " top-left cut")
        same_colour(pixel(image, plate, w - 3, 2), backdrop_colour, message + " top-right cut")
        same_colour(pixel(image, plate, 2, h - 3), backdrop_colour, message + " bottom-left cut")
        same_colour(pixel(image, plate, w - 3, h - 3), backdrop_colour, message + " bottom-right cut")
        same_colour(pixel(image, plate, 0, 1), backdrop_colour, message + " corner point")
    }

    function test_outline_follows_the_size() {
        const plate = make({ width: 120, text: "" })
        check_outline(grabImage(backdrop), plate, "28 px")
        plate.height = 44
        TestHooks.frame_shown(plate)
        let image = grabImage(backdrop)
        check_outline(image, plate, "44 px")
        // Where the old bottom edge was is now inside the plate.
        same_colour(pixel(image, plate, 60, 27), "#16130F", "old bottom edge")
        same_colour(pixel(image, plate, 0, 37), "#C2B6A0", "straight edge down to 38.5")
        plate.width = 200
        TestHooks.frame_shown(plate)
        check_outline(grabImage(backdrop), plate, "200 px wide")
    }

    function test_looks_the_same_in_both_appearances() {
        const plate = make({ width: 140, text: "HÉROS", icon: drawing })
        const day = grabImage(backdrop)
        TestHooks.set(Theme, "is_night", true)
        // The grab draws a new frame; nothing of the plate should change.
        const night = grabImage(backdrop)
        verify(day.equals(night), "the plate changed with the appearance")
        same_colour(findChild(plate, "label").color, "#F4E9D3", "label at night")
    }

    function test_host_overrides() {
        const plate = make({ text: "V D V", font_size: 24, height: 44, text_colour: "#7FE3B4" })
        const label = findChild(plate, "label")
        compare(label.font.pixelSize, 24)
        compare(label.height, 44)
        same_colour(label.color, "#7FE3B4", "label")
        const small = make({ text: "V D V" })
        verify(plate.implicitWidth > findChild(small, "label").implicitWidth + 24)
    }
}

import QtQuick
import QtQuick.Layouts
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "HeroPortrait"
    when: windowShown
    visible: true
    width: 400
    height: 300

    readonly property url bands: Qt.resolvedUrl("data/three_bands.svg")
    readonly property url square: Qt.resolvedUrl("data/square.svg")

    Component { id: portrait_component; HeroPortrait {} }

    // A colour found in no picture, so every pixel tells what was drawn.
    Rectangle {
        id: backdrop

        width: 200
        height: 200
        color: "#FF00FF"
    }

    function cleanup() {
        TestHooks.set(Theme, "is_night", false)
    }

    function same_colour(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected), message + ": " + actual + " instead of " + expected)
    }

    function near_colour(actual, expected, message) {
        const want = Qt.color(expected)
        const close = Math.abs(actual.r - want.r) < 0.06 && Math.abs(actual.g - want.g) < 0.06
                    && Math.abs(actual.b - want.b) < 0.06
        verify(close, message + ": " + actual + " instead of " + expected)
    }

    function sparkle_of(portrait) {
        return findChild(portrait, "placeholder").item
    }

    function test_without_picture_a_half_size_sparkle_is_centred_data() {
        return [
            { tag: "default 28", size: undefined, glyph: 14, at: 7 },
            { tag: "40", size: 40, glyph: 20, at: 10 },
        ]
    }

    function test_without_picture_a_half_size_sparkle_is_centred(data) {
        const properties = data.size === undefined ? {} : { size: data.size }
        const portrait = createTemporaryObject(portrait_component, test_case, properties)
        const sparkle = sparkle_of(portrait)
        verify(sparkle !== null)
        compare(sparkle.width, data.glyph)
        compare(sparkle.height, data.glyph)
        const corner = sparkle.mapToItem(portrait, 0, 0)
        compare(corner.x, data.at)
        compare(corner.y, data.at)
        compare(sparkle.source, Qt.url("qrc:/qt/qml/Zendrift/Common/icons/icon_sparkle.svg"))
        // The drawing was found and read.
        compare(sparkle.natural_size, Qt.size(24, 24))
        compare(sparkle.Accessible.role, Accessible.Graphic)
    }

    function test_only_the_sparkle_colour_follows_the_appearance() {
        const portrait = createTemporaryObject(portrait_component, backdrop, {})
        same_colour(sparkle_of(portrait).color, "#9916130F", "day")
        TestHooks.set(Theme, "is_night", true)
        same_colour(sparkle_of(portrait).color, "#99F4E9D3", "night")
        compare(sparkle_of(portrait).width, 14)
    }

    function test_the_sparkle_is_drawn_inside_its_square() {
        TestHooks.set(Theme, "is_night", true)
        const portrait = createTemporaryObject(portrait_component, backdrop, { size: 40 })
        TestHooks.frame_shown(portrait)
        const image = grabImage(portrait)
        let inside = 0
        let outside = 0
        for (let x = 0; x < 40; ++x) {
            for (let y = 0; y < 40; ++y) {
                if (Qt.colorEqual(image.pixel(x, y), "#FF00FF"))
                    continue
                if (x >= 10 && x < 30 && y >= 10 && y < 30)
                    ++inside
                else
                    ++outside
            }
        }
        verify(inside > 20, "stroke pixels inside the glyph: " + inside)
        compare(outside, 0)
    }

    function test_a_picture_replaces_the_sparkle_at_once_and_back() {
        const portrait = createTemporaryObject(portrait_component, backdrop, {})
        verify(sparkle_of(portrait) !== null)
        portrait.image = square
        // Removed in the same change, not on a later frame.
        compare(sparkle_of(portrait), null)
        TestHooks.frame_shown(portrait)
        same_colour(grabImage(portrait).pixel(14, 14), "#FFFFFF", "picture")
        portrait.image = ""
        verify(sparkle_of(portrait) !== null)
    }

    function test_a_wide_picture_is_shown_whole_with_bands() {
        const portrait = createTemporaryObject(portrait_component, backdrop, { image: bands })
        TestHooks.frame_shown(portrait)
        const image = grabImage(portrait)
        // 48 × 24 fits the 28 px square as 28 × 14, from y 7 to y 21.
        same_colour(image.pixel(14, 3), "#FF00FF", "band above")
        same_colour(image.pixel(14, 24), "#FF00FF", "band below")
        near_colour(image.pixel(2, 14), "#FF0000", "left end")
        near_colour(image.pixel(14, 14), "#00FF00", "middle")
        near_colour(image.pixel(25, 14), "#0000FF", "right end")
        compare(sparkle_of(portrait), null)
        const picture = findChild(portrait, "picture")
        compare(picture.width, 28)
        compare(picture.height, 28)
        compare(picture.Accessible.role, Accessible.Graphic)
        compare(picture.Accessible.name, "")
    }

    function test_an_unreadable_picture_counts_as_missing() {
        ignoreWarning(new RegExp("Cannot open.*no_such_portrait"))
        const portrait = createTemporaryObject(portrait_component, test_case,
                                               { image: Qt.resolvedUrl("data/no_such_portrait.png") })
        verify(sparkle_of(portrait) !== null)
    }

    function test_preferred_size_reported_to_a_layout_data() {
        return [
            // The sparkle's own drawing is 24 × 24.
            { tag: "no picture", image: "", width: 24, height: 24 },
            // Natural width 48; height 24 scaled to the 28 px picture width.
            { tag: "wide picture", image: "data/three_bands.svg", width: 48, height: 14 },
            { tag: "square picture", image: "data/square.svg", width: 24, height: 28 },
        ]
    }

    function test_preferred_size_reported_to_a_layout(data) {
        const source = data.image === "" ? "" : Qt.resolvedUrl(data.image)
        const portrait = createTemporaryObject(portrait_component, test_case, { image: source })
        compare(portrait.implicitWidth, data.width)
        compare(portrait.implicitHeight, data.height)
        // Placed outside a layout it keeps the square it draws.
        compare(portrait.width, 28)
        compare(portrait.height, 28)
        compare(portrait.Layout.minimumWidth, 0)
        compare(portrait.Layout.minimumHeight, 0)
        compare(portrait.Layout.fillWidth, false)
        compare(portrait.Layout.fillHeight, false)
    }
}

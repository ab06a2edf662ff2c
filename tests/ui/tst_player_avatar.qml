import QtQuick
import QtTest
import Zendrift.Common
import Zendrift.Globals

TestCase {
    id: test_case

    name: "PlayerAvatar"
    when: windowShown
    visible: true
    width: 400
    height: 300

    readonly property url bands: Qt.resolvedUrl("data/three_bands.svg")
    readonly property url square: Qt.resolvedUrl("data/square.svg")

    Component { id: avatar_component; PlayerAvatar {} }
    Component { id: badge_component; RankBadge {} }

    // A colour found in no picture and no palette entry, so every pixel
    // tells what was drawn over it.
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

    function near_colour(actual, expected, message, tolerance = 0.06) {
        const want = Qt.color(expected)
        const close = Math.abs(actual.r - want.r) < tolerance && Math.abs(actual.g - want.g) < tolerance
                    && Math.abs(actual.b - want.b) < tolerance
        verify(close, message + ": " + actual + " instead of " + expected)
    }

    // The corner pixel of a square rounded by 3 px is mostly backdrop: the
    // edge's antialiasing leaves a twentieth of the square's colour in it in
    // software and a tenth with OpenGL; a square corner would leave it all.
    function backdrop_in_the_corner(image) {
        near_colour(image.pixel(0, 0), "#FF00FF", "corner", 0.15)
    }

    function shown(component, properties) {
        const item = createTemporaryObject(component, backdrop, properties)
        TestHooks.frame_shown(item)
        return item
    }

    function test_without_picture_the_initial_is_centred_and_sized_data() {
        return [
            // Fractional sizes stay fractional: rounding would give 13 and 18.
            { tag: "28", size: 28, glyph: 12.727 },
            { tag: "40 default", size: undefined, glyph: 18.182 },
            { tag: "88", size: 88, glyph: 40 },
        ]
    }

    function test_without_picture_the_initial_is_centred_and_sized(data) {
        const properties = { initial: "K" }
        if (data.size !== undefined)
            properties.size = data.size
        const avatar = createTemporaryObject(avatar_component, test_case, properties)
        const side = data.size === undefined ? 40 : data.size
        compare(avatar.width, side)
        compare(avatar.height, side)
        const initial = findChild(avatar, "initial_slot").item
        verify(initial !== null)
        compare(initial.text, "K")
        compare(initial.font.family, "Jost")
        compare(initial.font.weight, 800)
        // The size the letter is drawn at, whatever font size and scale give it.
        fuzzyCompare(initial.font.pixelSize * initial.scale, data.glyph, 0.001)
        compare(initial.width, initial.implicitWidth)
        compare(initial.height, initial.implicitHeight)
        // Scaled about its centre, the letter stays centred in the square.
        fuzzyCompare(initial.x + initial.width / 2, side / 2, 0.01)
        fuzzyCompare(initial.y + initial.height / 2, side / 2, 0.01)
        const drawn = initial.mapToItem(avatar, 0, 0, initial.width, initial.height)
        fuzzyCompare(drawn.height, initial.implicitHeight * data.glyph / initial.font.pixelSize, 0.01)
        compare(initial.Accessible.role, Accessible.StaticText)
        compare(initial.Accessible.name, "K")
        compare(findChild(avatar, "picture").visible, false)
    }

    function test_colours_by_appearance_data() {
        return [
            { tag: "day", night: false, ring: "#16130F" },
            { tag: "night", night: true, ring: "#F1E6D0" },
        ]
    }

    function test_colours_by_appearance(data) {
        TestHooks.set(Theme, "is_night", data.night)
        const avatar = shown(avatar_component, { size: 40, initial: "" })
        // Base and initial are the same in both appearances.
        same_colour(findChild(avatar, "base").color, "#16130F", "base")
        same_colour(findChild(avatar, "initial_slot").item.color, "#F4E9D3", "initial")
        same_colour(findChild(avatar, "ring").border.color, data.ring, "ring")
        const image = grabImage(avatar)
        same_colour(image.pixel(20, 20), "#16130F", "empty initial leaves the dark square")
        same_colour(image.pixel(20, 0), data.ring, "ring at the top edge")
        same_colour(image.pixel(39, 20), data.ring, "ring at the right edge")
        // The rounded corner lets the backdrop through.
        backdrop_in_the_corner(image)
    }

    function test_the_initial_is_drawn_in_bright_text() {
        const avatar = shown(avatar_component, { size: 88, initial: "W" })
        const image = grabImage(avatar)
        let bright = 0
        for (let x = 20; x < 68; ++x)
            for (let y = 20; y < 68; ++y)
                if (Qt.colorEqual(image.pixel(x, y), "#F4E9D3"))
                    ++bright
        verify(bright > 40, "bright pixels of the letter: " + bright)
    }

    function test_a_picture_that_arrives_replaces_the_initial() {
        const avatar = shown(avatar_component, { size: 40, initial: "K" })
        verify(findChild(avatar, "initial_slot").item !== null)
        avatar.image = square
        compare(findChild(avatar, "initial_slot").item, null)
        verify(findChild(avatar, "picture").visible)
        tryVerify(() => Qt.colorEqual(grabImage(avatar).pixel(20, 20), "#FFFFFF"), 2000, "picture drawn")
        // Taking the picture away brings the letter back.
        avatar.image = ""
        verify(findChild(avatar, "initial_slot").item !== null)
        compare(findChild(avatar, "initial_slot").item.text, "K")
        TestHooks.frame_shown(avatar)
        same_colour(grabImage(avatar).pixel(3, 3), "#16130F", "dark square again")
    }

    function test_a_wide_picture_fills_the_square_and_is_cropped() {
        const avatar = shown(avatar_component, { size: 40, image: bands })
        tryVerify(() => Qt.colorEqual(grabImage(avatar).pixel(20, 20), "#00FF00"), 2000, "picture drawn")
        const image = grabImage(avatar)
        // Only the centred square of the 48 × 24 picture, its green band,
        // shows: the red and blue ends are cropped away.
        for (const [x, y] of [[3, 3], [3, 36], [36, 3], [36, 36], [20, 2], [2, 20], [37, 20], [20, 37]])
            near_colour(image.pixel(x, y), "#00FF00", "pixel " + x + "," + y)
        // The ring is drawn over the picture.
        same_colour(image.pixel(20, 0), "#16130F", "ring")
        compare(findChild(avatar, "picture").Accessible.role, Accessible.Graphic)
    }

    function test_the_picture_keeps_the_rounded_corners() {
        const avatar = shown(avatar_component, { size: 40, image: square })
        tryVerify(() => Qt.colorEqual(grabImage(avatar).pixel(20, 20), "#FFFFFF"), 2000, "picture drawn")
        backdrop_in_the_corner(grabImage(avatar))
    }

    function test_an_unreadable_picture_keeps_the_initial() {
        ignoreWarning(new RegExp("Cannot open.*no_such_picture"))
        const avatar = shown(avatar_component, { size: 28, initial: "A", image: Qt.resolvedUrl("data/no_such_picture.png") })
        verify(findChild(avatar, "initial_slot").item !== null)
        compare(findChild(avatar, "picture").visible, false)
    }

    function test_markup_in_the_initial_shows_as_typed() {
        const avatar = createTemporaryObject(avatar_component, test_case, { size: 88, initial: "<" })
        const initial = findChild(avatar, "initial_slot").item
        compare(initial.lineCount, 1)
        const plain_width = initial.implicitWidth
        avatar.initial = "<b>"
        verify(initial.implicitWidth > plain_width * 1.5)
    }

    function test_badge_geometry_data() {
        return [
            { tag: "default", size: undefined, side: 34 },
            { tag: "72", size: 72, side: 72 },
        ]
    }

    function test_badge_geometry(data) {
        const properties = data.size === undefined ? {} : { size: data.size }
        const badge = createTemporaryObject(badge_component, test_case, properties)
        compare(badge.width, data.side)
        compare(badge.height, data.side)
        compare(badge.Accessible.role, Accessible.Graphic)
        compare(badge.Accessible.name, "")
    }

    function test_a_wide_rank_image_is_shown_whole_with_bands() {
        const badge = shown(badge_component, { size: 40, image: bands })
        const image = grabImage(badge)
        // 48 × 24 fits 40 × 20, from y 10 to y 30.
        same_colour(image.pixel(20, 4), "#FF00FF", "band above")
        same_colour(image.pixel(20, 35), "#FF00FF", "band below")
        near_colour(image.pixel(4, 20), "#FF0000", "left end")
        near_colour(image.pixel(20, 20), "#00FF00", "middle")
        near_colour(image.pixel(35, 20), "#0000FF", "right end")
    }

    function test_an_empty_rank_image_draws_nothing() {
        const badge = shown(badge_component, { size: 40 })
        const image = grabImage(badge)
        for (const [x, y] of [[0, 0], [20, 20], [39, 39]])
            same_colour(image.pixel(x, y), "#FF00FF", "pixel " + x + "," + y)
    }
}

import QtQuick

// A player's Steam picture in a square with slightly rounded corners, a dark
// base and a thin ring. Until the picture arrives the application's initial
// letter stands in for it.
Item {
    id: avatar

    property real size: 40
    property url image: ""
    property string initial: ""

    // A picture that is missing, still unread or undecodable has no width.
    readonly property bool has_picture: probe.status === Image.Ready && probe.implicitWidth > 0

    implicitWidth: size
    implicitHeight: size

    // Only measures the picture; the canvas below draws it.
    Image {
        id: probe

        objectName: "probe"
        source: avatar.image
        visible: false
    }

    Rectangle {
        id: base

        objectName: "base"
        width: avatar.size
        height: avatar.size
        radius: 3
        color: ThemeColors.base_dark
    }

    Item {
        id: clip_box

        objectName: "clip_box"
        width: avatar.size
        height: avatar.size
        clip: true

        Loader {
            id: initial_slot

            objectName: "initial_slot"
            active: !avatar.has_picture
            sourceComponent: Text {
                // The avatar's side, set from outside with the text: the QML
                // tools type no id of this file inside a loaded component.
                property real side: 0
                // The letter is size / 2.2 px high, 12.7 px at 28: font pixel sizes
                // are whole numbers, so the next one up is scaled down about the centre.
                readonly property real glyph_size: Math.max(side / 2.2, 1)

                objectName: "initial"
                width: Math.min(implicitWidth, side / scale)
                height: implicitHeight
                x: (side - width) / 2
                y: (side - height) / 2
                scale: glyph_size / font.pixelSize
                textFormat: Text.PlainText
                font.family: "Jost"
                font.weight: 800
                font.pixelSize: Math.ceil(glyph_size)
                color: ThemeColors.text_bright
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Binding { target: initial_slot.item; property: "side"; value: avatar.size }
            Binding { target: initial_slot.item; property: "text"; value: avatar.initial }
        }

        // Qt Quick clips only to rectangles: the canvas crops the picture to
        // the square and rounds its corners under the ring's.
        Canvas {
            id: picture

            // The canvas keeps every picture it has drawn: the one it drew
            // last is let go when another replaces it.
            property url painted_source: ""

            objectName: "picture"
            width: avatar.size
            height: avatar.size
            visible: avatar.has_picture
            Accessible.role: Accessible.Graphic
            Accessible.name: ""

            onPaint: {
                const context = getContext("2d")
                context.reset()
                if (!avatar.has_picture)
                    return
                // Cover: the centred square of the picture fills the avatar.
                const natural_width = probe.implicitWidth
                const natural_height = probe.implicitHeight
                const side = Math.min(natural_width, natural_height)
                context.beginPath()
                context.roundedRect(0, 0, width, height, 3, 3)
                context.clip()
                context.drawImage(probe, (natural_width - side) / 2, (natural_height - side) / 2, side, side,
                                  0, 0, width, height)
                painted_source = probe.source
            }
            onImageLoaded: requestPaint()
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()

            Connections {
                target: avatar

                function onHas_pictureChanged() {
                    picture.requestPaint()
                }

                function onImageChanged() {
                    const painted = String(picture.painted_source)
                    if (painted !== "" && painted !== String(avatar.image)) {
                        picture.unloadImage(picture.painted_source)
                        picture.painted_source = ""
                    }
                    picture.requestPaint()
                }
            }
        }
    }

    Rectangle {
        id: ring

        objectName: "ring"
        width: avatar.size
        height: avatar.size
        radius: 3
        color: "transparent"
        border.width: 1
        border.color: ThemeColors.text
    }
}

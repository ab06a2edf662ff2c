import QtQuick

// The picture of a player's rank, drawn whole inside its square. The rank's
// name is written next to it by the screen that shows it.
Image {
    id: badge

    property real size: 34
    property url image: ""

    width: size
    height: size
    source: image
    fillMode: Image.PreserveAspectFit
    horizontalAlignment: Image.AlignHCenter
    verticalAlignment: Image.AlignVCenter
    smooth: true
    Accessible.role: Accessible.Graphic
    Accessible.name: ""
}

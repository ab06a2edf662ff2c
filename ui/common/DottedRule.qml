import QtQuick
import Zendrift.Common

// A horizontal line of 2 px dots, one every 6 px. The dot drawing is tiled
// with round tiling, so at any length the line starts and ends with a gap
// and no dot is cut.
Item {
    id: rule

    property color colour: ThemeColors.text_dim

    height: 2

    TintedImage {
        objectName: "dots"
        anchors.fill: parent
        source: "qrc:/qt/qml/Zendrift/Common/icons/dot_tile_h.svg"
        horizontal_tiling: TintedImage.RoundTiling
        color: rule.colour
        Accessible.role: Accessible.Graphic
        Accessible.name: ""
    }
}

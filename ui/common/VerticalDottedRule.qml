import QtQuick
import Zendrift.Common

// The upright twin of DottedRule: a 2 px column of dots, one every 6 px.
Item {
    id: rule

    property color colour: ThemeColors.text_dim

    width: 2

    TintedImage {
        objectName: "dots"
        anchors.fill: parent
        source: "qrc:/qt/qml/Zendrift/Common/icons/dot_tile_v.svg"
        vertical_tiling: TintedImage.RoundTiling
        color: rule.colour
        Accessible.role: Accessible.Graphic
        Accessible.name: ""
    }
}

import QtQuick
import Zendrift.Common

// Nine faint concentric circles, 460 px across. Pages set it behind their
// top-right corner, inside a clip of their own.
StrokeIcon {
    size: 460
    source: Qt.resolvedUrl("icons/ring_ornament.svg")
    color: ThemeColors.ornament_tint
    Accessible.role: Accessible.Graphic
    Accessible.name: ""
}

import QtQuick
import Zendrift.Common

// One small drawing in a square of `size`, painted in `color`.
TintedImage {
    property real size: 20

    width: size
    height: size
    color: ThemeColors.text_muted
}

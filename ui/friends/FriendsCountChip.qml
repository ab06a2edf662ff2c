import QtQuick
import QtQuick.Layouts
import Zendrift.Common

// How many players the user follows, on a dark plate at the top of its
// 36 px cell; never squeezed below the plate's own minimum.
Item {
    id: chip

    property string text: ""

    implicitWidth: plate.implicitWidth
    height: 36

    NotchedLabel {
        id: plate

        objectName: "plate"
        x: 0
        y: 0
        width: Math.max(chip.width, plate.Layout.minimumWidth)
        height: 28
        text: chip.text
    }
}

import QtQuick
import Zendrift.Common

// Four pulsing bars while the followed players are listed: as wide as the
// view and centred in its height.
Item {
    id: view

    LoadingSkeleton {
        objectName: "bars"
        x: 0
        y: (view.height - height) / 2
        width: view.width
        height: column_height
        rows: 4
    }
}

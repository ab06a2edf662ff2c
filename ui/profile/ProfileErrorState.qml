import QtQuick
import Zendrift.Common
import Zendrift.Globals

// A player that could not be opened, with nothing of it to show: why, and a
// button that opens the same player again. Centred at the panel's own size.
Item {
    id: view

    StatePanel {
        id: panel

        objectName: "error_panel"
        width: implicitWidth
        height: implicitHeight
        x: (view.width - width) / 2
        y: (view.height - height) / 2
        error_code: PlayerState.error_kind
        onRetry: PlayerState.retry_player()
    }
}

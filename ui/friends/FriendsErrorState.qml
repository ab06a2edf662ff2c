import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The followed players could not be listed: why, and a button that starts
// the refresh again. Centred at the panel's own size.
Item {
    id: view

    StatePanel {
        id: panel

        objectName: "error_panel"
        width: Math.max(implicitWidth, 0)
        height: Math.max(implicitHeight, 0)
        x: (view.width - width) / 2
        y: (view.height - height) / 2
        error_code: FriendsState.ladder_error
        onRetry: FriendsState.retry_refresh()
    }
}

import QtQuick
import Zendrift.Common
import Zendrift.Globals

// Some followed players could not be refreshed: why, in a few words, and a
// button that starts the refresh again. The lines already shown stay.
Item {
    id: banner

    implicitWidth: message.implicitWidth + 8 + retry.implicitWidth
    implicitHeight: 36
    height: 36

    StaleDataBanner {
        id: message

        objectName: "message"
        x: 0
        y: 0
        width: Math.max(banner.width - 8 - retry.width, 0)
        text: Labels.fill(Labels.pick("Certains joueurs n'ont pas pu être actualisés — {}",
                                      "Some players could not be refreshed — {}"),
                          Labels.error_title(FriendsState.refresh_error))
    }

    ActionButton {
        id: retry

        objectName: "retry_button"
        x: banner.width - width
        y: 0
        width: implicitWidth
        label: Labels.pick("Réessayer", "Try again")
        icon.source: "qrc:/qt/qml/Zendrift/Common/icons/icon_retry.svg"
        onClicked: FriendsState.retry_refresh()
    }
}

import QtQuick
import Zendrift.Common
import Zendrift.Globals

// After a failure the installer can always be fetched by hand. A browser
// that does not open leaves the page as it was.
Item {
    id: wrapper

    implicitWidth: button.implicitWidth
    implicitHeight: 36

    ActionButton {
        id: button

        objectName: "download_page_button"
        x: 0
        y: Math.max(wrapper.height - 36, 0) / 2
        width: Math.max(wrapper.width, implicitWidth)
        label: Labels.pick("Page de téléchargement", "Download page")
        icon.source: "qrc:/qt/qml/Zendrift/Common/icons/icon_external.svg"
        onClicked: Qt.openUrlExternally(UpdateState.download_url)
    }
}

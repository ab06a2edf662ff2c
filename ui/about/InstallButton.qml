import QtQuick
import Zendrift.Common
import Zendrift.Globals

// Installs the offered version; where the installer cannot run in place it
// opens the download page instead.
ActionButton {
    label: Labels.pick("Mettre à jour", "Update")
    primary: true
    onClicked: {
        if (UpdateState.can_install)
            UpdateState.install_update()
        else
            Qt.openUrlExternally(UpdateState.download_url)
    }
}

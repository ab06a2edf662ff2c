import QtQuick
import Zendrift.Common
import Zendrift.Globals

// Asks for a new look at the published release.
ActionButton {
    label: Labels.pick("Vérifier", "Check")
    onClicked: UpdateState.check_for_update()
}

import QtQml
import Zendrift.Globals

// A misspelt record field and a misspelt state: the QML tools reject both.
QtObject {
    property string name: PlayerState.current_profile.nmae
    property bool loaded: PlayerState.view_state === LoadState.Loadde
}

pragma Singleton
import QtQuick
import Zendrift.Globals

// The colours of the interface. A pair follows `Theme.is_night` at once,
// without a transition; a single value is the same in both appearances.
QtObject {
    readonly property color text: Theme.is_night ? "#F1E6D0" : "#16130F"
    readonly property color text_muted: Theme.is_night ? "#C4B8A2" : "#463E32"
    readonly property color text_dim: Theme.is_night ? "#99F4E9D3" : "#9916130F"
    readonly property color fill_soft: Theme.is_night ? "#12F4E9D3" : "#80F4E9D3"
    readonly property color loss: Theme.is_night ? "#FFA391" : "#8C2118"

    readonly property color text_bright: "#F4E9D3"
    readonly property color text_soft: "#C2B6A0"
    readonly property color base_dark: "#16130F"
    readonly property color window_background: "#15171B"
}

pragma Singleton
import QtQuick
import Zendrift.Globals

// The colours of the interface. A pair follows `Theme.is_night` at once,
// without a transition; a single value is the same in both appearances.
QtObject {
    readonly property color text: Theme.is_night ? "#F1E6D0" : "#16130F"
    readonly property color text_muted: Theme.is_night ? "#C4B8A2" : "#463E32"
    readonly property color text_dim: Theme.is_night ? "#99F4E9D3" : "#9916130F"
    readonly property color text_disabled: Theme.is_night ? "#66F1E6D0" : "#6616130F"
    readonly property color text_tint: Theme.is_night ? "#1FF4E9D3" : "#1A16130F"
    readonly property color divider: Theme.is_night ? "#38F4E9D3" : "#3816130F"
    readonly property color text_bright: "#F4E9D3"
    readonly property color text_soft: "#C2B6A0"
    readonly property color win: Theme.is_night ? "#7FE3B4" : "#0E5233"
    readonly property color loss: Theme.is_night ? "#FFA391" : "#8C2118"
    readonly property color accent: "#70F8C1"
    readonly property color loss_bright: "#FF9580"
    readonly property color accent_tint: "#3370F8C1"
    // The accent at no opacity, so that a fade to it keeps its hue.
    readonly property color accent_clear: "#0070F8C1"
    readonly property color team_archmother: "#8DA6F5"
    readonly property color team_hidden_king: "#E7B659"
    readonly property color window_background: "#15171B"
    readonly property color base_dark: "#16130F"
    readonly property color panel_dark: "#29231C"
    readonly property color border_bright: "#4DF4E9D3"
    readonly property color border_faint: "#26F4E9D3"
    readonly property color fill_strong: Theme.is_night ? "#21F4E9D3" : "#C7F4E9D3"
    readonly property color fill_soft: Theme.is_night ? "#12F4E9D3" : "#80F4E9D3"
    readonly property color shadow: "#990B0907"
    // One of the seven stacked layers that together cast `shadow`.
    readonly property color shadow_layer: Qt.rgba(0x0B / 255, 0x09 / 255, 0x07 / 255, 0.6 / 7)
    readonly property color backdrop: Theme.is_night ? "#A6000000" : "#8016130F"
    readonly property color ornament_tint: Theme.is_night ? "#0AF4E9D3" : "#0F16130F"
    readonly property color item_tint_0: Theme.is_night ? "#5A4315" : "#EBD3A4"
    readonly property color item_tint_1: Theme.is_night ? "#3D5220" : "#CFE0AE"
    readonly property color item_tint_other: Theme.is_night ? "#493365" : "#DCCBEE"
    readonly property color page_accent_profile: "#5DB7DE"
    readonly property color page_tint_profile: Theme.is_night ? "#22323D" : "#B5C7D2"
    readonly property color page_accent_history: "#F2AE2B"
    readonly property color page_tint_history: Theme.is_night ? "#3A2E1B" : "#D8B982"
    readonly property color page_accent_heroes: "#BC80EA"
    readonly property color page_tint_heroes: Theme.is_night ? "#31293B" : "#C8B8D3"
    readonly property color page_accent_friends: "#A0D658"
    readonly property color page_tint_friends: Theme.is_night ? "#2B3421" : "#BAC79D"
    readonly property color page_accent_other: "#BEBBB3"
    readonly property color page_tint_other: Theme.is_night ? "#33302A" : "#D2CAB6"
    readonly property color sidebar_shade: "#2E15171B"
    // The shade at no opacity, so that a fade to it keeps its hue.
    readonly property color sidebar_shade_clear: "#0015171B"
    // The colours that tell the compared players apart, in column order.
    readonly property var comparison_players: ["#E7B659", "#8DA6F5", "#BC80EA", "#5DB7DE"]
}

pragma Singleton
import QtQuick
import Zendrift.Globals

// The colours of the page that is open. Pages 4 and 5, and any value
// outside 0 to 3, share one row.
QtObject {
    readonly property color accent: {
        switch (Navigation.current_page) {
        case 0: return "#5DB7DE"
        case 1: return "#F2AE2B"
        case 2: return "#BC80EA"
        case 3: return "#A0D658"
        default: return "#BEBBB3"
        }
    }

    readonly property color tint: {
        const night = Theme.is_night
        switch (Navigation.current_page) {
        case 0: return night ? "#22323D" : "#B5C7D2"
        case 1: return night ? "#3A2E1B" : "#D8B982"
        case 2: return night ? "#31293B" : "#C8B8D3"
        case 3: return night ? "#2B3421" : "#BAC79D"
        default: return night ? "#33302A" : "#D2CAB6"
        }
    }
}

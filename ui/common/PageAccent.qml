pragma Singleton
import QtQuick
import Zendrift.Globals

// The colours of the page that is open. Pages 4 and 5, and any value
// outside 0 to 3, share one row.
QtObject {
    readonly property color accent: {
        switch (Navigation.current_page) {
        case 0: return ThemeColors.page_accent_profile
        case 1: return ThemeColors.page_accent_history
        case 2: return ThemeColors.page_accent_heroes
        case 3: return ThemeColors.page_accent_friends
        default: return ThemeColors.page_accent_other
        }
    }

    // ThemeColors' tints already follow the appearance.
    readonly property color tint: {
        switch (Navigation.current_page) {
        case 0: return ThemeColors.page_tint_profile
        case 1: return ThemeColors.page_tint_history
        case 2: return ThemeColors.page_tint_heroes
        case 3: return ThemeColors.page_tint_friends
        default: return ThemeColors.page_tint_other
        }
    }
}

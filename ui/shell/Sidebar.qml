import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The column at the window's left edge: the own-profile card and four
// entries hang from the top, two entries sit on the bottom, and the update
// notice, while it exists, sits just above them. It draws no background:
// the window's shows through.
Item {
    id: sidebar

    // The column's offsets: 12 px of padding above, 16 below, 8 between
    // cells, a 4 px gap under the card and 62 px entries; the filler between
    // the two groups takes whatever height is left, so neither group moves
    // when the notice comes or goes.
    function upper_entry_y(index, card_height) {
        return card_height + 32 + index * 70
    }
    function lower_entry_y(index, column_height) {
        return column_height - 148 + index * 70
    }
    function notice_y(column_height, notice_height) {
        return column_height - 156 - notice_height
    }

    function icon_url(name) {
        return "qrc:/qt/qml/Zendrift/Common/icons/" + name + ".svg"
    }

    width: 104

    SidebarProfileCard {
        id: card

        objectName: "sidebar_profile_card"
        y: 12
    }

    SidebarButton {
        objectName: "sidebar_entry_0"
        y: sidebar.upper_entry_y(0, card.height)
        page: 0
        label: Labels.pick("Profil", "Profile")
        icon.source: sidebar.icon_url("icon_person")
    }

    SidebarButton {
        objectName: "sidebar_entry_1"
        y: sidebar.upper_entry_y(1, card.height)
        page: 1
        label: Labels.pick("Historique", "History")
        icon.source: sidebar.icon_url("icon_clock")
    }

    SidebarButton {
        objectName: "sidebar_entry_2"
        y: sidebar.upper_entry_y(2, card.height)
        page: 2
        label: Labels.pick("Héros", "Heroes")
        icon.source: sidebar.icon_url("icon_sparkle")
    }

    SidebarButton {
        objectName: "sidebar_entry_3"
        y: sidebar.upper_entry_y(3, card.height)
        page: 3
        label: Labels.pick("Amis", "Friends")
        icon.source: sidebar.icon_url("icon_people")
    }

    Loader {
        id: notice_slot

        objectName: "update_notice_slot"
        active: Navigation.update_available
        y: sidebar.notice_y(sidebar.height, height)

        sourceComponent: Component {
            UpdateNotice {
                objectName: "update_notice"
            }
        }
    }

    SidebarButton {
        objectName: "sidebar_entry_4"
        y: sidebar.lower_entry_y(0, sidebar.height)
        page: 4
        label: Labels.pick("Paramètres", "Settings")
        icon.source: sidebar.icon_url("icon_sliders")
    }

    SidebarButton {
        objectName: "sidebar_entry_5"
        y: sidebar.lower_entry_y(1, sidebar.height)
        page: 5
        label: Labels.pick("À propos", "About")
        icon.source: sidebar.icon_url("icon_info")
    }
}

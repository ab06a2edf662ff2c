import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// The chosen own account, with the buttons that open it and forget it. The
// card stays until the application has emptied the account.
RowLayout {
    id: card

    spacing: 8

    BodyLabel {
        objectName: "account_line"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumWidth: 0
        text: Labels.fill(Labels.pick("Compte Steam {}", "Steam account {}"), SettingsState.my_account)
    }

    ActionButton {
        objectName: "open_button"
        // Whole pixels, so the row's cells meet exactly.
        Layout.minimumWidth: Math.ceil(implicitWidth)
        Layout.preferredWidth: Math.ceil(implicitWidth)
        label: Labels.pick("Ouvrir ma fiche", "Open my profile")
        onClicked: Navigation.open_my_profile()
    }

    ActionButton {
        objectName: "forget_button"
        Layout.minimumWidth: Math.ceil(implicitWidth)
        Layout.preferredWidth: Math.ceil(implicitWidth)
        label: Labels.pick("Oublier", "Forget")
        onClicked: SettingsState.forget_my_profile()
    }
}

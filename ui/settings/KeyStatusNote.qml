import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// Confirms that the last key change reached the settings file: a green check
// and "Clé enregistrée." or "Clé effacée.", following the stored key.
RowLayout {
    id: note

    spacing: 8

    Item {
        objectName: "icon_cell"
        Layout.minimumWidth: 16
        Layout.preferredWidth: 16
        Layout.maximumWidth: 16
        Layout.fillHeight: true
        implicitHeight: 16

        StrokeIcon {
            objectName: "check"
            x: 0
            y: Math.max(parent.height - 16, 0) / 2
            size: 16
            source: "qrc:/qt/qml/Zendrift/Common/icons/icon_check.svg"
            color: ThemeColors.win
            Accessible.role: Accessible.Graphic
            Accessible.name: ""
        }
    }

    BodyLabel {
        objectName: "text"
        Layout.fillHeight: true
        // Shrinks to an ellipsis on a narrow page, never grows past its text.
        Layout.fillWidth: true
        Layout.maximumWidth: Math.ceil(implicitWidth)
        Layout.minimumWidth: 0
        text: SettingsState.steam_key_saved ? Labels.pick("Clé enregistrée.", "Key saved.")
                                            : Labels.pick("Clé effacée.", "Key removed.")
        color: ThemeColors.win
    }

    // Packs the icon and the text from the left.
    Item {
        Layout.fillWidth: true
    }
}

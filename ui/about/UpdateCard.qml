import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// Where the program stands with its own updates, and the one action that
// fits: the status line, a note under it, and at its right the buttons.
ColumnLayout {
    id: card

    // Once a version is known it stays known, so "Vérifier" never returns.
    readonly property bool version_known: UpdateState.available_version !== ""
    readonly property int status: UpdateState.update_status

    readonly property string status_text: {
        switch (card.status) {
        case UpdateStatus.Checking:
            return Labels.pick("Recherche d'une mise à jour…", "Looking for an update…")
        case UpdateStatus.UpToDate:
            return Labels.pick("Zendrift est à jour.", "Zendrift is up to date.")
        case UpdateStatus.Available:
            return Labels.fill(Labels.pick("La version {} est disponible.", "Version {} is available."),
                               UpdateState.available_version)
        case UpdateStatus.Downloading:
            return Labels.fill(Labels.pick("Téléchargement de la version {}…", "Downloading version {}…"),
                               UpdateState.available_version)
        case UpdateStatus.Failed:
            return Labels.fill(Labels.pick("La mise à jour n'a pas abouti — {}", "The update did not go through — {}"),
                               Labels.error_title(UpdateState.update_error))
        case UpdateStatus.InstallerRefused:
            return Labels.pick("Le système n'a pas laissé l'installateur se lancer.",
                               "The system did not let the installer start.")
        default:
            return Labels.pick("Cherche si une version plus récente existe.", "Look for a newer version.")
        }
    }

    spacing: 12

    SectionCard {
        title: Labels.pick("MISE À JOUR", "UPDATE")
    }

    RowLayout {
        objectName: "status_row"
        Layout.fillWidth: true
        spacing: 8

        ColumnLayout {
            objectName: "status_column"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            StrongLabel {
                id: status_line

                objectName: "status_line"
                Layout.fillWidth: true
                Layout.preferredHeight: status_line.contentHeight
                text: card.status_text
                color: card.status >= UpdateStatus.Failed ? ThemeColors.loss : ThemeColors.text
                // Wrapped onto as many lines as it needs: an ellipsis would
                // cut the reason of a failure.
                wrapMode: Text.WordWrap
                elide: Text.ElideNone
            }

            Loader {
                objectName: "restart_note_slot"
                Layout.fillWidth: true
                active: card.status === UpdateStatus.Downloading
                visible: active
                sourceComponent: UpdateNoteText {
                    text: Labels.pick("Zendrift se fermera pour l'installer, puis se rouvrira.",
                                      "Zendrift will close to install it, then open again.")
                }
            }

            Loader {
                objectName: "unsigned_note_slot"
                Layout.fillWidth: true
                active: card.status === UpdateStatus.InstallerRefused
                visible: active
                sourceComponent: UpdateNoteText {
                    text: Labels.pick("L'installateur n'est pas signé, ce que certaines protections refusent. Télécharge-le depuis la page et lance-le toi-même.",
                                      "The installer is not signed, which some protections refuse. Download it from the page and run it yourself.")
                }
            }
        }

        // Always present, even empty, so the gap after the status stays.
        ColumnLayout {
            objectName: "button_column"
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: false
            spacing: 0

            Loader {
                objectName: "install_button_slot"
                active: card.version_known
                        && (card.status === UpdateStatus.Available || card.status === UpdateStatus.Failed)
                visible: active
                Layout.preferredWidth: Math.ceil(implicitWidth)
                Layout.preferredHeight: 36
                sourceComponent: InstallButton {}
            }

            Loader {
                objectName: "check_button_slot"
                active: !card.version_known && card.status !== UpdateStatus.Checking
                visible: active
                Layout.preferredWidth: Math.ceil(implicitWidth)
                Layout.preferredHeight: 36
                sourceComponent: CheckButton {}
            }
        }

        Loader {
            objectName: "download_page_slot"
            Layout.fillHeight: true
            Layout.minimumHeight: 36
            Layout.preferredWidth: Math.ceil(implicitWidth)
            active: card.status >= UpdateStatus.Failed
            visible: active
            sourceComponent: DownloadPageButton {}
        }
    }
}

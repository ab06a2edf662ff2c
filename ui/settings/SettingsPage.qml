import QtQuick
import QtQuick.Layouts
import Zendrift.Common
import Zendrift.Globals

// The Settings page: five sections packed from the top of a 640 px column.
// The column scrolls when the window is too low for it, so the last section
// stays reachable at the smallest window size, and the slim thumb beside it
// shows that it does.
PageLayout {
    id: page

    anchors.fill: parent
    title: Labels.pick("PARAMÈTRES", "SETTINGS")
    subtitle: Labels.pick("MON PROFIL · LANGUE · APPARENCE", "MY PROFILE · LANGUAGE · APPEARANCE")
    content_maximum_width: 640

    readonly property string steam_key_page: "https://steamcommunity.com/dev/apikey"

    // Every way of submitting leaves the field empty at once; the outcome
    // comes back later through SettingsState.
    function submit_key(text) {
        SettingsState.steam_key_submitted(text)
        key_field.text = ""
    }

    Flickable {
        id: scroller

        objectName: "settings_scroller"
        // Bound rather than anchored: anchors take hold only once the
        // Flickable is complete, after what it holds, and the own-profile
        // card's loader lays the sections out before that. At no width, the
        // language sentence wrapped at the row's minimum into three lines,
        // and its layout kept that height after the width came.
        width: parent.width
        height: parent.height
        contentWidth: width
        contentHeight: sections.implicitHeight
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: sections

            objectName: "sections"
            width: scroller.width
            spacing: 24

            ColumnLayout {
                objectName: "profile_section"
                Layout.fillWidth: true
                spacing: 12

                SectionCard {
                    title: Labels.pick("MON PROFIL", "MY PROFILE")
                }

                Loader {
                    objectName: "no_profile_slot"
                    Layout.fillWidth: true
                    active: SettingsState.my_account === ""
                    visible: active
                    sourceComponent: NoProfileNote {}
                }

                Loader {
                    objectName: "my_profile_slot"
                    Layout.fillWidth: true
                    active: SettingsState.my_account !== ""
                    visible: active
                    sourceComponent: MyProfileCard {}
                }

                // The last choice of the own profile could not be written,
                // so it was not made; the user makes it again.
                Loader {
                    objectName: "my_profile_error_slot"
                    Layout.fillWidth: true
                    active: SettingsState.my_account_write_failed
                    visible: active
                    sourceComponent: ErrorNotice {
                        code: UiErrorCode.LocalStorageUnavailable
                    }
                }
            }

            ColumnLayout {
                objectName: "language_section"
                Layout.fillWidth: true
                spacing: 12

                SectionCard {
                    title: Labels.pick("LANGUE", "LANGUAGE")
                }

                RowLayout {
                    objectName: "language_row"
                    Layout.fillWidth: true
                    Layout.minimumHeight: 36
                    spacing: 12

                    ChoiceSelector {
                        objectName: "language_selector"
                        Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                        Layout.preferredWidth: implicitWidth
                        Layout.preferredHeight: 36
                        // The same two names in both languages.
                        options: ["Français", "English"]
                        target: SettingsState
                        target_property: "language_index"
                        onChosen: (index) => SettingsState.language_selected(index)
                    }

                    // As high as the row, its text centred in it; elided
                    // rather than pushed past the column.
                    Loader {
                        objectName: "restart_notice_slot"
                        Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
                        Layout.fillHeight: true
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        Layout.maximumWidth: implicitWidth
                        Layout.minimumHeight: implicitHeight
                        active: SettingsState.language_index !== SettingsState.language_at_start
                        visible: active
                        sourceComponent: RestartNotice {}
                    }

                    // Packs the row's cells from the left.
                    Item {
                        Layout.fillWidth: true
                    }
                }

                TextLabel {
                    id: language_explanation

                    objectName: "language_explanation"
                    Layout.fillWidth: true
                    text: Labels.pick("Les textes, l'écriture des nombres et les noms des héros et des objets suivent la langue choisie.",
                                      "The wording, the way numbers are written and the names of heroes and items follow the chosen language.")
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                    clip: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: language_explanation.text
                }
            }

            ColumnLayout {
                objectName: "appearance_section"
                Layout.fillWidth: true
                spacing: 12

                SectionCard {
                    title: Labels.pick("APPARENCE", "APPEARANCE")
                }

                Item {
                    objectName: "appearance_row"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 36

                    ChoiceSelector {
                        objectName: "appearance_selector"
                        x: 0
                        y: 0
                        width: implicitWidth
                        height: 36
                        options: [Labels.pick("Jour", "Day"), Labels.pick("Nuit", "Night")]
                        target: SettingsState
                        target_property: "appearance_index"
                        onChosen: (index) => SettingsState.appearance_selected(index)
                    }
                }
            }

            ColumnLayout {
                objectName: "key_section"
                Layout.fillWidth: true
                spacing: 12

                SectionCard {
                    title: Labels.pick("CLÉ STEAM WEB API", "STEAM WEB API KEY")
                }

                BodyText {
                    id: key_explanation

                    objectName: "key_explanation"
                    Layout.fillWidth: true
                    text: Labels.pick("Facultative. Elle sert uniquement à retrouver un joueur à partir d'une URL personnalisée (steamcommunity.com/id/pseudo). Le SteamID64, l'identifiant de compte, les URL /profiles/ et la recherche par pseudo fonctionnent sans clé.",
                                      "Optional. It only serves to find a player from a custom URL (steamcommunity.com/id/name). The SteamID64, the account identifier, /profiles/ URLs and the search by name work without a key.")
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                    clip: true
                }

                RowLayout {
                    objectName: "key_row"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 36
                    Layout.maximumHeight: 36
                    spacing: 8

                    InputField {
                        id: key_field

                        objectName: "key_field"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 36
                        masked: true
                        placeholder: SettingsState.steam_key_saved
                                     ? Labels.pick("Une clé est enregistrée — saisis-en une nouvelle pour la remplacer",
                                                   "A key is saved — type a new one to replace it")
                                     : Labels.pick("Colle ta clé ici", "Paste your key here")
                        onAccepted: (text) => page.submit_key(text)
                        // Any typing hides the outcome of the previous change.
                        onEdited: SettingsState.key_status = KeyStatus.NoChange
                    }

                    ActionButton {
                        objectName: "save_button"
                        // Whole pixels, so the field meets the button exactly.
                        Layout.minimumWidth: Math.ceil(implicitWidth)
                        Layout.preferredWidth: Math.ceil(implicitWidth)
                        label: Labels.pick("Enregistrer", "Save")
                        primary: true
                        enabled: key_field.text !== ""
                        onClicked: page.submit_key(key_field.text)
                    }

                    ActionButton {
                        objectName: "remove_button"
                        // Whole pixels, so the field meets the button exactly.
                        Layout.minimumWidth: Math.ceil(implicitWidth)
                        Layout.preferredWidth: Math.ceil(implicitWidth)
                        label: Labels.pick("Effacer", "Remove")
                        enabled: SettingsState.steam_key_saved
                        onClicked: page.submit_key("")
                    }
                }

                Loader {
                    objectName: "key_status_slot"
                    Layout.fillWidth: true
                    active: SettingsState.key_status === KeyStatus.Written
                    visible: active
                    sourceComponent: KeyStatusNote {}
                }

                Loader {
                    objectName: "key_error_slot"
                    Layout.fillWidth: true
                    active: SettingsState.key_status === KeyStatus.WriteFailed
                    visible: active
                    sourceComponent: KeyErrorNote {}
                }

                Item {
                    objectName: "link_row"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 36

                    ActionButton {
                        objectName: "steam_key_button"
                        x: 0
                        y: 0
                        // The button never shrinks below its caption.
                        width: implicitWidth
                        label: Labels.pick("Obtenir une clé sur Steam", "Get a key from Steam")
                        icon.source: "qrc:/qt/qml/Zendrift/Common/icons/icon_external.svg"
                        onClicked: Qt.openUrlExternally(page.steam_key_page)
                    }
                }
            }

            ColumnLayout {
                objectName: "config_section"
                Layout.fillWidth: true
                spacing: 12

                SectionCard {
                    title: Labels.pick("FICHIER DE CONFIGURATION", "CONFIGURATION FILE")
                }

                TextLabel {
                    id: config_notice

                    objectName: "config_notice"
                    Layout.fillWidth: true
                    text: Labels.pick("Ces réglages sont conservés en clair dans ce fichier, sur cet ordinateur uniquement :",
                                      "These settings are kept in plain text in this file, on this computer only:")
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                    clip: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: config_notice.text
                }

                // A path has no spaces to break at, so it may break anywhere.
                BodyLabel {
                    objectName: "config_path"
                    Layout.fillWidth: true
                    text: SettingsState.config_path
                    textFormat: Text.PlainText
                    color: ThemeColors.text_muted
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.WrapAnywhere
                    elide: Text.ElideNone
                    clip: true
                }
            }
        }
    }

    // In the page's margin, beside the column.
    SlimScrollThumb {
        objectName: "scroll_thumb"
        x: scroller.width + 4
        height: scroller.height
        flickable: scroller
    }
}

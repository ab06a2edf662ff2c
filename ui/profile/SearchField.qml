import QtQuick
import Zendrift.Common
import Zendrift.Globals

// The player search: the input, then the error notice of the last failed
// search and the no-match hint, each only while the application says so.
// The field stacks its children in the width it is given.
Item {
    id: search

    implicitHeight: stack.height

    Column {
        id: stack

        width: search.width
        spacing: 8

        InputField {
            width: stack.width
            icon: "qrc:/qt/qml/Zendrift/Common/icons/icon_search.svg"
            placeholder: Labels.pick("SteamID64, identifiant de compte, URL de profil Steam ou pseudo",
                                     "SteamID64, account identifier, Steam profile URL or name")
            onEdited: (text) => PlayerState.search_edited(text)
            onAccepted: (text) => PlayerState.search_submitted(text)
        }

        // A child that is not shown is invisible, so the column gives it no
        // cell and no spacing.
        Loader {
            objectName: "search_error_notice"
            width: stack.width
            active: PlayerState.search_error !== UiErrorCode.None
            visible: active
            sourceComponent: ErrorNotice {
                code: PlayerState.search_error
            }
        }

        Loader {
            objectName: "search_no_match_hint"
            width: stack.width
            active: PlayerState.search_no_match
            visible: active
            sourceComponent: TextLabel {
                text: Labels.pick("Aucun joueur actif ne porte ce pseudo. Essaie son SteamID ou l'adresse de son profil.",
                                  "No active player goes by that name. Try their SteamID or the address of their profile.")
            }
        }
    }
}

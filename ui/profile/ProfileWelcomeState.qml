import QtQuick
import Zendrift.Common

// Before any player was asked for: an invitation to search, centred on the
// view area at the panel's own size, so a small area lets it overflow
// evenly on every side rather than squeeze it.
Item {
    id: view

    EmptyStatePanel {
        id: panel

        objectName: "welcome_panel"
        width: Math.max(implicitWidth, 0)
        height: Math.max(implicitHeight, 0)
        x: (view.width - width) / 2
        y: (view.height - height) / 2
        title: Labels.pick("OUVRE UNE FICHE", "OPEN A PROFILE")
        message: Labels.pick("Cherche un joueur par son SteamID, l'adresse de son profil Steam ou son pseudo. Sur ta propre fiche, clique sur « C'est moi » : le cadenas en haut à gauche t'y ramènera d'un clic.",
                             "Look a player up by their SteamID, the address of their Steam profile or their name. On your own profile, click \"That's me\": the padlock, top left, will take you back to it in one click.")
    }
}

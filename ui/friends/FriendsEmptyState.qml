import QtQuick
import Zendrift.Common

// Nobody followed yet: how to fill the list, centred at the panel's own size.
Item {
    id: view

    EmptyStatePanel {
        objectName: "empty_panel"
        width: Math.max(implicitWidth, 0)
        height: Math.max(implicitHeight, 0)
        x: (view.width - width) / 2
        y: (view.height - height) / 2
        title: Labels.pick("PERSONNE À SUIVRE POUR L'INSTANT", "NOBODY TO FOLLOW YET")
        message: Labels.pick("Ouvre un profil et clique sur l'étoile à côté du pseudo pour l'ajouter ici. Ajoute le tien et ceux de tes potes : la liste devient un classement.",
                             "Open a profile and click the star next to the name to add it here. Add yours and your friends': the list becomes a ladder.")
    }
}

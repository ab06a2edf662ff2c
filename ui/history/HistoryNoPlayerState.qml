import Zendrift.Common

EmptyStatePanel {
    title: Labels.pick("AUCUN JOUEUR SÉLECTIONNÉ", "NO PLAYER SELECTED")
    message: Labels.pick("Ouvre d'abord un profil : son historique de matchs apparaîtra ici.",
                         "Open a profile first: its match history will appear here.")
}

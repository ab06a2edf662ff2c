import Zendrift.Common

// Heroes are loaded but none bears the searched name.
EmptyStatePanel {
    title: Labels.pick("AUCUN HÉROS À CE NOM", "NO HERO BY THAT NAME")
    message: Labels.pick("Vérifie l'orthographe, ou efface la recherche pour revoir toute la liste.",
                         "Check the spelling, or clear the search to see the whole list again.")
}

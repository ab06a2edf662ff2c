import Zendrift.Common

// The player has matches, but the filters keep none of them.
EmptyStatePanel {
    title: Labels.pick("AUCUN MATCH NE CORRESPOND", "NO MATCH FITS")
    message: Labels.pick("Élargis les filtres, ou clique de nouveau sur l'onglet Historique pour les remettre à zéro.",
                         "Widen the filters, or click the History tab again to clear them.")
}

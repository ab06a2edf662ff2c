import Zendrift.Common

// The statistics of the chosen period and bracket hold no hero.
EmptyStatePanel {
    title: Labels.pick("AUCUNE DONNÉE", "NO DATA")
    message: Labels.pick("Aucun match ne correspond à ces filtres pour le moment.",
                         "No match fits these filters for now.")
}

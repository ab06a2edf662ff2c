import Zendrift.Common

// The player has no stored match at all.
EmptyStatePanel {
    title: Labels.pick("AUCUN MATCH", "NO MATCH")
    message: Labels.pick("L'API Deadlock ne connaît encore aucun match pour ce compte.",
                         "The Deadlock API knows no match for this account yet.")
}

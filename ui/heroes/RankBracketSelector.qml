import QtQuick
import Zendrift.Common
import Zendrift.Globals

// All ranks, then the four brackets the application names; a bracket it
// has not named yet shows an empty segment.
ChoiceSelector {
    readonly property var brackets: HeroesState.rank_brackets

    options: {
        const labels = [Labels.pick("Tous les rangs", "All ranks")]
        for (let index = 0; index < 4; ++index)
            labels.push(index < brackets.length ? brackets[index] : "")
        return labels
    }
    target: HeroesState
    target_property: "rank_bracket_index"
    width: implicitWidth
    height: 36
    onChosen: HeroesState.meta_filter_changed()
}

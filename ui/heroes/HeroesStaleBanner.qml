import Zendrift.Common
import Zendrift.Globals

StaleDataBanner {
    text: Labels.fill(Labels.pick("Données enregistrées lors de la dernière consultation — {}",
                                  "Data saved the last time it was looked at — {}"),
                      Labels.error_title(HeroesState.hero_list_stale_error))
}

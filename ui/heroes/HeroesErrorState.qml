import Zendrift.Common
import Zendrift.Globals

StatePanel {
    error_code: HeroesState.hero_list_error
    onRetry: HeroesState.retry_heroes()
}

import Zendrift.Common
import Zendrift.Globals

StatePanel {
    error_code: PlayerState.error_kind
    onRetry: PlayerState.retry_player()
}

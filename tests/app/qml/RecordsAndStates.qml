import QtQml
import Zendrift.Globals

// Reads a field of every record and compares states by name: the QML tools
// know each of them, so this file lints clean.
QtObject {
    property string name: PlayerState.current_profile.name
    property bool favourite: PlayerState.current_profile.is_favourite
    property string tile: PlayerState.player_hero.souls_per_min_text
    property string win_rate: HeroesState.hero.win_rate
    property bool days_ago: MatchDetailState.started_ago.unit === RelativeTimeUnit.Days
    property bool loaded: PlayerState.view_state === LoadState.Loaded
    property bool refused: UpdateState.update_error === UiErrorCode.SteamKeyRefused
    property bool failed: UpdateState.update_status === UpdateStatus.Failed
    property bool written: SettingsState.key_status === KeyStatus.Written
}

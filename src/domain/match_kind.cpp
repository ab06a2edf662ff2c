/*
 * Maps a game mode and match mode to a MatchKind: the game mode decides first, so a street brawl
 * ignores its match mode, and unlisted numbers of either become Other.
 */
#include "domain/game_records.hpp"

namespace zendrift::domain {

MatchKind match_kind_from_modes(std::uint32_t game_mode, std::uint32_t match_mode) {
    constexpr std::uint32_t normal_game = 1;
    constexpr std::uint32_t street_brawl_game = 4;
    if (game_mode == street_brawl_game) return MatchKind::StreetBrawl;
    if (game_mode != normal_game) return MatchKind::Other;
    switch (match_mode) {
        case 1: return MatchKind::Standard;
        case 2: return MatchKind::PrivateLobby;
        case 4: return MatchKind::Ranked;
        default: return MatchKind::Other;
    }
}

}  // namespace zendrift::domain

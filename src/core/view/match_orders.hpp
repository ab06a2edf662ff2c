#pragma once
// The scoreboard order of a match and the heroes in common of the
// comparison of followed players.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "domain/game_records.hpp"
#include "core/view/friend_stats.hpp"

namespace zendrift::comparing {

// The best player on a hero needs at least this many matches on it.
inline constexpr std::uint32_t best_min_matches = 10;

struct CommonHeroRow {
    std::uint32_t total_matches = 0;
    bool unique_best = false;
    std::size_t best_player = 0;  // meaningful only when `unique_best`
    std::vector<std::optional<view::PerHeroRow>> cells;  // one per compared player
    std::uint32_t hero_id = 0;
    bool operator==(const CommonHeroRow&) const = default;
};

// One row per hero of `hero_ids` (ascending) that at least two of the
// compared players have played, in ascending hero id.
std::vector<CommonHeroRow> pair_hero_rows(std::span<const view::FriendStats> players,
                                          const std::set<std::uint32_t>& hero_ids);

}  // namespace zendrift::comparing

namespace zendrift::sort {

// One team's players: more souls first, then lower account id.
void match_players(std::span<const domain::MatchPlayer*> players);

// Most played first; equal totals keep their order.
void common_heroes(std::span<comparing::CommonHeroRow> rows);

}  // namespace zendrift::sort

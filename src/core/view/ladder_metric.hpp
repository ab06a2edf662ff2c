#pragma once
// The comparison of the friends ladder: larger measure first, players
// without a measure after all the others.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/view/friend_stats.hpp"

namespace zendrift::domain::ladder {

enum class LadderSortKey : std::uint8_t { WinRate = 0, Matches = 1, Kda = 2, RankLevel = 3 };

// The measure chosen by a `FriendsSortKey` byte (0 rank, 1 win rate, 2 KDA,
// 3 matches played), which numbers the keys differently; only its two low
// bits count.
LadderSortKey from_friends_sort_key(std::uint8_t friends_sort_key);

// Whether the player at `a` goes before the one at `b`; equal measures, or
// none on both sides, give false both ways.
bool metric_less(LadderSortKey key, std::span<const view::FriendStats> players, std::size_t a, std::size_t b);

}  // namespace zendrift::domain::ladder

#pragma once
// Followed players as the friends refresh leaves them in memory: what the
// friends ladder, the ladder on one hero and the comparison are built from.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "domain/game_records.hpp"
#include "core/view/number_format.hpp"
#include "core/view/per_hero.hpp"
#include "infra/images/picture.hpp"

namespace zendrift::view {

// A followed player's statistics over the counted matches of its snapshot.
// The ratios stay exact so that their texts round ties away from zero.
struct FriendStats {
    // (kills + assists) / max(deaths, 1) over the totals; none without a counted match.
    std::optional<Ratio> kda;
    // Kills, deaths and assists over the counted matches; none without one.
    std::optional<KdaRatios> average_kda;
    std::vector<PerHeroRow> heroes;  // at most one row per hero
    std::optional<std::string> name;
    std::optional<std::string> avatar_url;
    std::uint32_t account_id = 0;
    domain::Record record;
    std::optional<domain::Badge> badge;
};

struct FriendEntry {
    FriendStats stats;
    std::string rank_label;  // empty when unranked or the tier is not in the catalogue
    std::optional<images::Picture> avatar;
    std::optional<images::Picture> badge_image;
};

// What the friends refresh keeps of the followed players, for the ladders and the comparison.
struct FriendsLadderState {
    std::vector<std::uint32_t> followed;  // favourites order, oldest added first
    std::vector<std::uint32_t> ticked;    // at most 4, for the comparison
    std::unordered_map<std::uint32_t, FriendEntry> entries;
    std::unordered_map<std::uint32_t, domain::Record> mates;  // matches shared with the user
    // Followed players without an entry whose load in the current refresh
    // failed: their lines are no longer shown as on their way.
    std::unordered_set<std::uint32_t> failed;
    std::uint8_t sort_key = 0;                                // a FriendsSortKey byte
};

}  // namespace zendrift::view

#pragma once
// The filter of the game-wide statistics, its request form at one moment and
// the cache keys derived from it.

#include <cstdint>
#include <optional>
#include <string>

#include "infra/api/requests.hpp"

namespace zendrift::services::meta {

// The lowest and highest rank tier of a bracket.
struct TierBracket {
    std::uint8_t min_tier = 0;
    std::uint8_t max_tier = 0;
    bool operator==(const TierBracket&) const = default;
};

struct MetaQuery {
    // The window's start, rounded down to a whole hour.
    std::int64_t min_unix_timestamp = 0;
    std::optional<TierBracket> bracket;
    bool operator==(const MetaQuery&) const = default;

    // 10 × min_tier and 10 × max_tier + 6; none without a bracket.
    std::optional<api::BadgeBounds> badge_bounds() const;
};

struct MetaFilter {
    // Absent: all ranks.
    std::optional<TierBracket> bracket;
    // 0 = 7 days, 1 = 30 days, 2 = 90 days.
    std::uint8_t window = 1;
    bool operator==(const MetaFilter&) const = default;

    std::uint32_t days() const;
    // `now` in Unix seconds.
    MetaQuery query(std::int64_t now) const;
};

// "30d/all", "90d/tiers-7-9".
std::string window_key(const MetaFilter& filter);
// "meta/heroes/" + window key.
std::string board_key(const MetaFilter& filter);
// "meta/pairs/" + window key.
std::string pairs_key(const MetaFilter& filter);

}  // namespace zendrift::services::meta

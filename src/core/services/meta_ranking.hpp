#pragma once
// The item tiers and the popular builds of a hero page, shared with the
// player-hero page: pure steps over the statistics rows.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "domain/game_records.hpp"

namespace zendrift::services::meta {

using HeroItemStat = domain::ItemRecord;
using HeroBuildStat = domain::BuildRecord;

// The working row of the item ranking; never stored.
struct ScoredItem {
    double score = 0.0;  // wins / matches
    std::uint8_t tier = 0;
    std::uint32_t matches = 0;
    std::uint32_t wins = 0;
    double pick_rate = 0.0;
    std::uint32_t item_id = 0;
    bool operator==(const ScoredItem&) const = default;
};

// The hero pages keep only items bought in at least this share of the hero's matches.
inline constexpr double min_hero_pick_rate = 0.02;
inline constexpr std::size_t items_per_tier = 5;
inline constexpr std::size_t popular_build_count = 6;

// Rows whose item the id-ordered catalogue knows and that have matches, in
// received order; pick_rate = matches / base, at most 1.0. Empty when base is 0.
std::vector<ScoredItem> rank_known_items(std::span<const HeroItemStat> rows, std::uint32_t base,
                                         std::span<const domain::Item> catalog_items);

// Consecutive rows of one tier form one group of at most five; the score is dropped.
std::vector<domain::TierRanking> group_by_tier(std::vector<ScoredItem> rows);

// The six rows with most matches, ties by the lower build id.
std::vector<HeroBuildStat> best_six(std::span<const HeroBuildStat> rows);

// The hero page's tiers: rank_known_items, the pick-rate floor, sort::ranked_items, group_by_tier.
std::vector<domain::TierRanking> hero_item_tiers(std::span<const HeroItemStat> rows, std::uint32_t hero_matches,
                                                 std::span<const domain::Item> catalog_items);

// The chosen rows in order, each with its fetched definition; a row whose
// definition is missing is left out. `definitions` runs parallel to `chosen`.
std::vector<domain::PopularBuild> popular_builds(std::span<const HeroBuildStat> chosen,
                                                 std::vector<std::optional<domain::HeroBuild>> definitions);

// The `record` of the hero's first entry in the board's picks; zero without one.
domain::Record hero_record(const domain::Board& board, std::uint32_t hero_id);

namespace sort {

// Tier ascending, score descending (IEEE 754 total order), item id ascending. Stable.
void ranked_items(std::span<ScoredItem> rows);
// Matches descending, build id ascending. Stable.
void top_entries(std::span<HeroBuildStat> rows);

}  // namespace sort

}  // namespace zendrift::services::meta

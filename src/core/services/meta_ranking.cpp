/*
 * Turns statistics rows into the item tiers and builds of a hero page, without I/O or shared
 * state. Item rows are matched with the catalogue and scored, then filtered, sorted and cut into
 * tier groups. The grouping looks only at the last group, so it relies on a sort having put equal
 * tiers side by side. Builds are chosen first and paired by position with their definitions once
 * the caller has fetched those.
 */
#include "core/services/meta_ranking.hpp"

#include <algorithm>
#include <utility>

#include "core/view/catalog_lookup.hpp"
#include "core/view/total_order.hpp"

namespace zendrift::services::meta {

std::vector<ScoredItem> rank_known_items(std::span<const HeroItemStat> rows, std::uint32_t base,
                                         std::span<const domain::Item> catalog_items) {
    std::vector<ScoredItem> scored;
    // A zero base has to stop here because the pick rate below divides by it.
    if (base == 0 || rows.empty() || catalog_items.empty()) return scored;
    for (const HeroItemStat& row : rows) {
        const domain::Item* item = view::find_item(catalog_items, row.item_id);
        if (item == nullptr || row.record.matches == 0) continue;
        // Held as a double so that both divisions are floating point: 30 wins in 40 matches on a
        // base of 200 give a score of 0.75 and a pick rate of 0.2.
        const double matches = row.record.matches;
        scored.push_back(ScoredItem{
            .score = row.record.wins / matches,
            .tier = item->tier,
            .matches = row.record.matches,
            .wins = row.record.wins,
            .pick_rate = std::min(1.0, matches / base),
            .item_id = row.item_id,
        });
    }
    return scored;
}

std::vector<domain::TierRanking> group_by_tier(std::vector<ScoredItem> rows) {
    std::vector<domain::TierRanking> tiers;
    for (const ScoredItem& row : rows) {
        // Only a change of tier opens a group, so tiers 1, 2, 1 would give three groups. Rows past
        // the limit are skipped, which keeps the best ones only when the input is sorted.
        if (tiers.empty() || tiers.back().tier != row.tier) {
            tiers.push_back(domain::TierRanking{row.tier, {}});
        } else if (tiers.back().items.size() >= items_per_tier) {
            continue;
        }
        tiers.back().items.push_back(domain::RankedItem{row.item_id, {row.matches, row.wins}, row.pick_rate});
    }
    return tiers;
}

std::vector<HeroBuildStat> best_six(std::span<const HeroBuildStat> rows) {
    std::vector<HeroBuildStat> chosen(rows.begin(), rows.end());
    sort::top_entries(chosen);
    // The size check keeps resize from padding a short list with default rows.
    if (chosen.size() > popular_build_count) chosen.resize(popular_build_count);
    return chosen;
}

std::vector<domain::TierRanking> hero_item_tiers(std::span<const HeroItemStat> rows, std::uint32_t hero_matches,
                                                 std::span<const domain::Item> catalog_items) {
    std::vector<ScoredItem> scored = rank_known_items(rows, hero_matches, catalog_items);
    // The floor comes before the grouping, so a rarely bought item cannot take one of a tier's
    // five places. With 500 hero matches, an item with 10 stays and one with 9 goes.
    std::erase_if(scored, [](const ScoredItem& row) { return row.pick_rate < min_hero_pick_rate; });
    sort::ranked_items(scored);
    return group_by_tier(std::move(scored));
}

std::vector<domain::PopularBuild> popular_builds(std::span<const HeroBuildStat> chosen,
                                                 std::vector<std::optional<domain::HeroBuild>> definitions) {
    std::vector<domain::PopularBuild> builds;
    const std::size_t count = std::min(chosen.size(), definitions.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Skipping by index keeps each later definition with its own row.
        if (!definitions[i]) continue;
        builds.push_back(domain::PopularBuild{std::move(*definitions[i]), chosen[i].record, chosen[i].players});
    }
    return builds;
}

domain::Record hero_record(const domain::Board& board, std::uint32_t hero_id) {
    const auto pick = std::ranges::find(board.picks, hero_id, &domain::HeroPickStats::hero_id);
    return pick == board.picks.end() ? domain::Record{} : pick->record;
}

namespace sort {

void ranked_items(std::span<ScoredItem> rows) {
    std::ranges::stable_sort(rows, [](const ScoredItem& a, const ScoredItem& b) {
        if (a.tier != b.tier) return a.tier < b.tier;
        // Matches play no part here: 5 wins of 10 and 50 of 100 both score 0.5, and the lower item
        // id goes first.
        const auto a_score = view::total_order_key(a.score);
        const auto b_score = view::total_order_key(b.score);
        if (a_score != b_score) return a_score > b_score;
        return a.item_id < b.item_id;
    });
}

void top_entries(std::span<HeroBuildStat> rows) {
    std::ranges::stable_sort(rows, [](const HeroBuildStat& a, const HeroBuildStat& b) {
        if (a.record.matches != b.record.matches) return a.record.matches > b.record.matches;
        return a.build_id < b.build_id;
    });
}

}  // namespace sort

}  // namespace zendrift::services::meta

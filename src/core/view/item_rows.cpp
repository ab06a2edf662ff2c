/*
 * Joins a hero's item and matchup statistics with the catalogue to make display rows, and gathers
 * the icon addresses for the same page. Ids the catalogue lacks are skipped, so a result can be
 * shorter than its input and positions in the two need not match. Rows are built without pictures;
 * `show_icons` fills in those of the matchups from a map.
 */
#include "core/view/item_rows.hpp"

#include <fmt/format.h>

#include "core/view/catalog_lookup.hpp"
#include "core/view/number_format.hpp"

namespace zendrift::view {

namespace {

std::string win_rate_text(const domain::Record& record) {
    if (record.matches == 0) return std::string(no_value);
    return format_percent(Ratio{record.wins, record.matches});
}

float win_ratio(const domain::Record& record) {
    // Avoids dividing by zero; the text beside it shows `no_value` in this case.
    if (record.matches == 0) return 0.5f;
    return static_cast<float>(static_cast<double>(record.wins) / static_cast<double>(record.matches));
}

ItemCardData item_card(const domain::RankedItem& ranked, const domain::Item& item) {
    return ItemCardData{
        .icon_url = item.icon_url,
        .icon = std::nullopt,
        .name = item.name,
        .matches_text = format_count(ranked.record.matches),
        .win_rate = win_rate_text(ranked.record),
        .pick_rate = format_percent(ranked.pick_rate),
        .win_ratio = win_ratio(ranked.record),
        .matches = saturated_count(ranked.record.matches),
        .slot = item.slot,
    };
}

}  // namespace

std::vector<ItemCardData> item_row(std::span<const domain::RankedItem> items, const domain::CatalogData& catalog) {
    std::vector<ItemCardData> cards;
    cards.reserve(items.size());
    for (const domain::RankedItem& ranked : items) {
        const domain::Item* item = find_item(catalog.items, ranked.item_id);
        if (item) cards.push_back(item_card(ranked, *item));
    }
    return cards;
}

std::vector<ItemTierData> item_rows(std::span<const domain::TierRanking> tiers, const domain::CatalogData& catalog) {
    std::vector<ItemTierData> rows;
    for (const domain::TierRanking& tier : tiers) {
        // `front()` below is undefined on an empty list.
        if (tier.items.empty()) continue;
        // The first item stands for the whole tier: it gives the cost, and without it the tier is
        // dropped even if later items are known. With items {7, 9} and only 9 in the catalogue, no
        // row is made.
        const domain::Item* first = find_item(catalog.items, tier.items.front().item_id);
        if (!first) continue;
        // Initialised by position, so the values must follow the member order of `ItemTierData`.
        // Tiers 4 and above are marked for experts.
        rows.push_back({item_row(tier.items, catalog), format_count(first->cost), tier.tier, tier.tier >= expert_tier});
    }
    return rows;
}

std::vector<MatchupRowData> percent_rows(std::span<const domain::HeroPairStat> pairs,
                                         const domain::CatalogData& catalog) {
    std::vector<MatchupRowData> rows;
    rows.reserve(pairs.size());
    for (const domain::HeroPairStat& pair : pairs) {
        const domain::Hero* hero = find_hero(catalog.heroes, pair.other_id);
        if (!hero) continue;
        // The id is kept as a number beside its text because `show_icons` looks the picture up by
        // it.
        rows.push_back({.icon = std::nullopt,
                        .hero_id_text = fmt::format("{}", pair.other_id),
                        .name = hero->name,
                        .win_rate = win_rate_text(pair.record),
                        .hero_id = pair.other_id,
                        .win_ratio = win_ratio(pair.record)});
    }
    return rows;
}

void show_icons(std::span<MatchupRowData> rows, const IconMap& hero_icons) {
    for (MatchupRowData& row : rows) {
        const auto found = hero_icons.find(row.hero_id);
        // Assigned in both cases, so a repeated call with another map also clears a picture that
        // map no longer has.
        row.icon = found == hero_icons.end() ? std::nullopt : std::optional<images::Picture>(found->second);
    }
}

// An item found in one tier and two builds is listed three times; an item without an address, or
// not in the catalogue, adds nothing.
std::vector<std::string> hero_page_image_urls(const domain::HeroInsights& insights, const domain::CatalogData& catalog) {
    std::vector<std::string> urls;
    const auto add = [&](std::uint32_t item_id) {
        const domain::Item* item = find_item(catalog.items, item_id);
        if (item && item->icon_url) urls.push_back(*item->icon_url);
    };
    for (const auto& tier : insights.item_tiers)
        for (const auto& ranked : tier.items) add(ranked.item_id);
    for (const auto& popular : insights.popular_builds)
        for (const std::uint32_t item_id : popular.build.items) add(item_id);
    return urls;
}

}  // namespace zendrift::view

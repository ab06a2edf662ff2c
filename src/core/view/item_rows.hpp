#pragma once
// The rows of a hero's items by tier and of its matchups, and the icon
// addresses a hero page will show, for fetching them ahead. The tiers' rows
// are those the interface shows: their icons are put in once loaded
// (view/loadout.hpp).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/view/icon_map.hpp"
#include "domain/game_records.hpp"
#include "infra/images/picture.hpp"

namespace zendrift::view {

// The first tier shown under "for experts".
inline constexpr std::uint8_t expert_tier = 4;

struct ItemCardData {
    std::optional<std::string> icon_url;
    std::optional<images::Picture> icon;  // none until loaded, or when it cannot be had
    std::string name;
    std::string matches_text;
    std::string win_rate;
    std::string pick_rate;
    float win_ratio = 0.5f;
    std::int32_t matches = 0;  // saturated: QML reads it as a 32-bit number
    domain::ItemSlot slot = domain::ItemSlot::Weapon;
};

struct ItemTierData {
    std::vector<ItemCardData> items;  // begins with the tier's first item
    std::string cost;                 // of the tier's first item
    std::uint8_t tier = 0;
    bool for_experts = false;
};

struct MatchupRowData {
    std::optional<images::Picture> icon;  // the other hero's; set with the pictures
    std::string hero_id_text;
    std::string name;
    std::string win_rate;
    std::uint32_t hero_id = 0;
    float win_ratio = 0.5f;
};

// The items the catalogue knows, in list order.
std::vector<ItemCardData> item_row(std::span<const domain::RankedItem> items, const domain::CatalogData& catalog);

// A tier is kept only when its first item is in the catalogue.
std::vector<ItemTierData> item_rows(std::span<const domain::TierRanking> tiers, const domain::CatalogData& catalog);

// The pairs whose other hero the catalogue knows, in list order.
std::vector<MatchupRowData> percent_rows(std::span<const domain::HeroPairStat> pairs,
                                         const domain::CatalogData& catalog);

// Puts each matchup's hero icon, as the map holds it, in the row; a hero the
// map lacks leaves the row without one.
void show_icons(std::span<MatchupRowData> rows, const IconMap& hero_icons);

// The item icons a hero page shows: those of the tiers, then those of the
// popular builds, in order and with their duplicates.
std::vector<std::string> hero_page_image_urls(const domain::HeroInsights& insights,
                                              const domain::CatalogData& catalog);

}  // namespace zendrift::view

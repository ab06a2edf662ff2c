#pragma once
// A hero's items by tier and its community builds as the rows the hero page
// and the player-hero page show, finished on the worker: built from the
// insights, then given their icons once those are loaded.
//
//   view::Loadout loadout = view::loadout_rows(catalog, insights.item_tiers, insights.popular_builds);
//   ... load view::tier_icon_urls(loadout) and view::build_icon_urls(loadout) ...
//   view::show_icons(loadout, tier_pictures, build_pictures);

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/view/build_sections.hpp"
#include "core/view/icon_tile.hpp"
#include "core/view/item_rows.hpp"
#include "domain/game_records.hpp"
#include "infra/images/load_image.hpp"

namespace zendrift::view {

inline constexpr std::size_t preview_icon_count = 10;

struct BuildCard {
    std::string name;
    std::string description;
    std::string matches_text;
    std::int32_t matches = 0;  // saturated
    std::string players_text;
    std::string win_rate_text;  // "—" without matches
    float win_fraction = 0.5f;  // 0.5 without matches
    std::vector<IconTile> preview_icons;  // the first 10 items, sections in order; set with the icons
    // Sections without a known item are left out.
    std::vector<ResolvedBuildSection> sections;
};

struct Loadout {
    std::vector<ItemTierData> tiers;
    std::vector<BuildCard> builds;
};

// The rows alone, every build in order, without any picture. The arguments
// need not outlive the call.
Loadout loadout_rows(const domain::CatalogData& catalog, std::span<const domain::TierRanking> tiers,
                     std::span<const domain::PopularBuild> builds);

// The icon addresses of the kept tiers' items and of the builds' tiles, each once.
std::vector<std::string> tier_icon_urls(const Loadout& loadout);
std::vector<std::string> build_icon_urls(const Loadout& loadout);

// Puts each row's picture, as the map holds it (perhaps one still coming),
// in the row; an address the map lacks leaves the row without one.
void show_icons(Loadout& loadout, const images::PictureMap& tier_pictures, const images::PictureMap& build_pictures);

}  // namespace zendrift::view

#pragma once
// A hero's items by tier and its community builds as display rows, with the
// icons those rows show. Used by the hero page and the player-hero page:
//
//   auto loading = features::loadout::load(*bridge, *catalog, insights.item_tiers, insights.popular_builds);
//   features::loadout::Loadout loadout = co_await std::move(loading);
//
// The rows are built at the call, from the arguments, which need not outlive
// it; the returned load then fetches the icons, two batches at once.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "app/bridge/bridge.hpp"
#include "domain/records.hpp"
#include "core/view/build_sections.hpp"
#include "core/view/item_rows.hpp"
#include "infra/images/load_image.hpp"

namespace zendrift::app::features::loadout {

inline constexpr std::uint32_t tier_item_edge = 176;
inline constexpr std::uint32_t build_tile_edge = 80;

struct BuildRow {
    // Sections without a known item are left out.
    std::vector<view::ResolvedBuildSection> sections;
    std::string name;
    std::string description;
    std::string win_rate_text;  // "—" without matches
    std::string players_text;
    float win_rate = 0.5f;  // 0.5 without matches
    std::uint32_t matches = 0;
    bool operator==(const BuildRow&) const = default;
};

struct Loadout {
    std::vector<view::ItemTierData> tiers;
    std::vector<BuildRow> builds;
    images::PictureMap tier_images;   // by icon address, at 176 px
    images::PictureMap build_images;  // by icon address, at 80 px
};

// The rows alone, every build in order, without any picture.
Loadout rows(const domain::CatalogData& catalog, std::span<const domain::TierRanking> tiers,
             std::span<const domain::PopularBuild> builds);

// The icon addresses of the kept tiers' items and of the builds' tiles, each once.
std::vector<std::string> tier_icon_urls(const Loadout& loadout);
std::vector<std::string> build_icon_urls(const Loadout& loadout);

// Never fails: a picture that cannot be had is absent from its map.
boost::asio::awaitable<Loadout> load(const Bridge& bridge, const domain::CatalogData& catalog,
                                     std::span<const domain::TierRanking> tiers,
                                     std::span<const domain::PopularBuild> builds);

}  // namespace zendrift::app::features::loadout

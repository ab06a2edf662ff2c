#pragma once
// A hero's items by tier and its community builds as finished display rows,
// with the icons those rows show (view/loadout.hpp). Used by the hero page
// and the player-hero page:
//
//   auto loading = features::loadout::load(*bridge, *catalog, insights.item_tiers, insights.popular_builds);
//   view::Loadout loadout = co_await std::move(loading);
//
// The rows are built at the call, from the arguments, which need not outlive
// it; the returned load then fetches the icons, two batches at once, and puts
// them in the rows.

#include <cstdint>
#include <span>

#include <boost/asio/awaitable.hpp>

#include "app/bridge/bridge.hpp"
#include "core/view/loadout.hpp"
#include "domain/game_records.hpp"

namespace zendrift::app::features::loadout {

inline constexpr std::uint32_t tier_item_edge = 176;
inline constexpr std::uint32_t build_tile_edge = 80;

// Never fails: a picture that cannot be had leaves its row without one.
boost::asio::awaitable<view::Loadout> load(const Bridge& bridge, const domain::CatalogData& catalog,
                                           std::span<const domain::TierRanking> tiers,
                                           std::span<const domain::PopularBuild> builds);

}  // namespace zendrift::app::features::loadout

#pragma once
// Every hero's page fetched ahead once per run, so that a page opened later
// finds its data and icons in the caches: the first hero alone, then at most
// four at a time, each with at most eight icon downloads. Shows nothing.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "app/bridge/bridge.hpp"
#include "domain/game_records.hpp"

namespace zendrift::app::features::heroes_warm {

inline constexpr std::string_view LOG_TARGET = "zendrift::features::heroes_warm";

inline constexpr std::size_t heroes_at_once = 4;
inline constexpr std::size_t prefetches_per_hero = 8;

// Detached; `heroes` in the heroes table's order.
boost::asio::awaitable<void> warm(std::vector<std::uint32_t> heroes, std::shared_ptr<const Bridge> bridge);

// The 30-day, all-ranks page of one hero, then its icons into the disk cache.
boost::asio::awaitable<void> warm_hero(std::shared_ptr<const Bridge> bridge,
                                       std::shared_ptr<const domain::CatalogData> catalog, std::uint32_t hero);

}  // namespace zendrift::app::features::heroes_warm

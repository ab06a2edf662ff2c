#pragma once
// The first loads after the wiring.

#include <string_view>

#include "app/features/features.hpp"

namespace zendrift::app {

class GlobalsHolder;

namespace features {

inline constexpr std::string_view LOG_TARGET = "zendrift::features";

// Interface thread, returns at once: the catalogue load, detached; the heroes
// list; the friends refresh; then the own profile when one is set, else the
// earliest-added favourite.
void start(const Features& features, GlobalsHolder& globals);

// The detached start-up task that loads the catalogue.
boost::asio::awaitable<void> load_catalog_at_start(std::shared_ptr<const Bridge> bridge);

// Detached: lists the favourites and posts the opening of the first one.
boost::asio::awaitable<void> load_favourites_at_start(std::shared_ptr<const Bridge> bridge,
                                                      std::shared_ptr<PlayerFeature> player);

// Interface thread: opens the favourite only while no account is current.
void open_first_favourite(const std::shared_ptr<PlayerFeature>& player, GlobalsHolder& globals, std::uint32_t account);

}  // namespace features
}  // namespace zendrift::app

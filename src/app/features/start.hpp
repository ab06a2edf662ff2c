#pragma once
// The first loads after the wiring.

#include <string_view>

#include "app/features/features.hpp"

namespace zendrift::app {

class MainWindow;

namespace features {

inline constexpr std::string_view LOG_TARGET = "zendrift::features";

// Interface thread, returns at once: the catalogue load, detached, and the
// heroes list.
void start(const Features& features, MainWindow& window);

// The detached start-up task that loads the catalogue.
boost::asio::awaitable<void> load_catalog_at_start(std::shared_ptr<const Bridge> bridge);

}  // namespace features
}  // namespace zendrift::app

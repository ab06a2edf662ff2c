#include "app/features/start.hpp"

#include <mutex>
#include <utility>

#include "app/bridge/shared_catalog.hpp"
#include "app/features/heroes.hpp"

namespace zendrift::app::features {

boost::asio::awaitable<void> load_catalog_at_start(std::shared_ptr<const Bridge> bridge) {
    auto refreshing = bridge::refresh_catalog(std::move(bridge));
    co_await std::move(refreshing);
}

void start(const Features& features, MainWindow& window) {
    boost::asio::awaitable<void> catalog = load_catalog_at_start(features.bridge);
    features.bridge->runtime->spawn(std::move(catalog));

    // Loaded once now, whichever page is shown.
    bool list_started = false;
    {
        std::lock_guard lock(features.heroes->mutex);
        list_started = std::exchange(features.heroes->state.list_started, true);
    }
    if (!list_started) heroes::load(features.heroes, window);
}

}  // namespace zendrift::app::features

#include "app/features/start.hpp"

#include <utility>

#include "app/bridge/shared_catalog.hpp"

namespace zendrift::app::features {

boost::asio::awaitable<void> load_catalog_at_start(std::shared_ptr<const Bridge> bridge) {
    auto refreshing = bridge::refresh_catalog(std::move(bridge));
    co_await std::move(refreshing);
}

void start(const Features& features, MainWindow&) {
    boost::asio::awaitable<void> catalog = load_catalog_at_start(features.bridge);
    features.bridge->runtime->spawn(std::move(catalog));
}

}  // namespace zendrift::app::features

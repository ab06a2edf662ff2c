/*
 * Turns a hero's tiers and builds into display rows and then puts pictures into them. The rows are
 * made during the call itself; the coroutine it returns owns them, runs the tier and build icon
 * batches side by side, and hands the rows back once both have ended.
 */
#include "app/features/loadout.hpp"

#include <exception>
#include <tuple>
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "infra/images/load_image.hpp"

namespace zendrift::app::features::loadout {

namespace {

namespace asio = boost::asio;

// Takes its arguments by value because an awaitable starts only when awaited, by which time the
// caller's locals may be gone.
asio::awaitable<view::Loadout> load_icons(images::ImageStores stores, view::Loadout loadout) {
    const auto executor = co_await asio::this_coro::executor;
    auto tier_icons = images::load_many(stores, view::tier_icon_urls(loadout), tier_item_edge);
    auto build_icons = images::load_many(stores, view::build_icon_urls(loadout), build_tile_edge);
    auto group = asio::experimental::make_parallel_group(asio::co_spawn(executor, std::move(tier_icons), asio::deferred),
                                                         asio::co_spawn(executor, std::move(build_icons), asio::deferred));
    // Waits for both batches even if one throws; each exception arrives as a pointer beside its
    // result.
    auto waiting = group.async_wait(asio::experimental::wait_for_all(), asio::use_awaitable);
    auto [order, tier_failure, tier_images, build_failure, build_images] = co_await std::move(waiting);
    // Checked before the images are used, since a batch that threw has no real result. If both
    // threw, the tier failure is the one passed on.
    if (tier_failure) std::rethrow_exception(tier_failure);
    if (build_failure) std::rethrow_exception(build_failure);
    view::show_icons(loadout, tier_images, build_images);
    co_return loadout;
}

}  // namespace

// Not a coroutine: the rows are built before this returns, so the catalogue
// and the insights need not outlive the call.
asio::awaitable<view::Loadout> load(const Bridge& bridge, const domain::CatalogData& catalog,
                                    std::span<const domain::TierRanking> tiers,
                                    std::span<const domain::PopularBuild> builds) {
    images::ImageStores stores{bridge.images.store, bridge.images.memory};
    return load_icons(std::move(stores), view::loadout_rows(catalog, tiers, builds));
}

}  // namespace zendrift::app::features::loadout

#include "app/features/loadout.hpp"

#include <exception>
#include <tuple>
#include <unordered_set>
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "core/view/number_format.hpp"

namespace zendrift::app::features::loadout {

namespace {

namespace asio = boost::asio;

BuildRow build_row(const domain::PopularBuild& popular, const domain::CatalogData& catalog) {
    const auto [matches, wins] = popular.record;
    BuildRow row;
    row.sections = view::build_sections(popular.build.sections, catalog);
    row.name = popular.build.name;
    row.description = popular.build.description;
    row.win_rate_text = matches > 0 ? view::format_percent(view::Ratio{wins, matches}) : std::string(view::no_value);
    row.players_text = view::format_count(popular.players);
    row.win_rate = matches > 0 ? static_cast<float>(static_cast<double>(wins) / static_cast<double>(matches)) : 0.5f;
    row.matches = matches;
    return row;
}

void add_once(std::vector<std::string>& urls, std::unordered_set<std::string>& seen,
              const std::optional<std::string>& url) {
    if (url && seen.insert(*url).second) urls.push_back(*url);
}

asio::awaitable<Loadout> load_icons(images::ImageStores stores, Loadout loadout) {
    const auto executor = co_await asio::this_coro::executor;
    auto tier_icons = images::load_many(stores, tier_icon_urls(loadout), tier_item_edge);
    auto build_icons = images::load_many(stores, build_icon_urls(loadout), build_tile_edge);
    auto group = asio::experimental::make_parallel_group(asio::co_spawn(executor, std::move(tier_icons), asio::deferred),
                                                         asio::co_spawn(executor, std::move(build_icons), asio::deferred));
    auto waiting = group.async_wait(asio::experimental::wait_for_all(), asio::use_awaitable);
    auto [order, tier_failure, tier_images, build_failure, build_images] = co_await std::move(waiting);
    if (tier_failure) std::rethrow_exception(tier_failure);
    if (build_failure) std::rethrow_exception(build_failure);
    loadout.tier_images = std::move(tier_images);
    loadout.build_images = std::move(build_images);
    co_return loadout;
}

}  // namespace

Loadout rows(const domain::CatalogData& catalog, std::span<const domain::TierRanking> tiers,
             std::span<const domain::PopularBuild> builds) {
    Loadout loadout;
    loadout.tiers = view::item_rows(tiers, catalog);
    loadout.builds.reserve(builds.size());
    for (const domain::PopularBuild& popular : builds) loadout.builds.push_back(build_row(popular, catalog));
    return loadout;
}

std::vector<std::string> tier_icon_urls(const Loadout& loadout) {
    std::vector<std::string> urls;
    std::unordered_set<std::string> seen;
    for (const view::ItemTierData& tier : loadout.tiers)
        for (const view::ItemCardData& item : tier.items) add_once(urls, seen, item.icon_url);
    return urls;
}

std::vector<std::string> build_icon_urls(const Loadout& loadout) {
    std::vector<std::string> urls;
    std::unordered_set<std::string> seen;
    for (const BuildRow& build : loadout.builds)
        for (const view::ResolvedBuildSection& section : build.sections)
            for (const view::BuildSectionItem& item : section.items) add_once(urls, seen, item.icon_url);
    return urls;
}

// Not a coroutine: the rows are built before this returns, so the catalogue
// and the insights need not outlive the call.
asio::awaitable<Loadout> load(const Bridge& bridge, const domain::CatalogData& catalog,
                              std::span<const domain::TierRanking> tiers,
                              std::span<const domain::PopularBuild> builds) {
    images::ImageStores stores{bridge.images.store, bridge.images.memory};
    return load_icons(std::move(stores), rows(catalog, tiers, builds));
}

}  // namespace zendrift::app::features::loadout

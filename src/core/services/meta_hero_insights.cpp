/*
 * Assembles a hero's page in two rounds of requests followed by a plain computation. The first
 * round gathers the statistics, the second asks for the definitions of the builds picked from
 * them, and the computation turns both into the page without further requests. The finished page
 * is cached under a key of its own, on top of the shared board and pairs rows that the first round
 * reads.
 */
#include "core/services/meta_hero_insights.hpp"

#include <utility>

#include <fmt/format.h>

#include "core/services/meta_join.hpp"
#include "core/services/meta_ranking.hpp"
#include "domain/meta/relations.hpp"
#include "platform/clock.hpp"

namespace zendrift::services::meta {

namespace asio = boost::asio;

// Hero 7 over 90 days in tiers 7 to 9 gives "meta/hero/7/90d/tiers-7-9". The ending is the same
// window key as in the board and pairs keys, so a change to it moves all three.
std::string hero_insights_key(std::uint32_t hero_id, const MetaFilter& filter) {
    return fmt::format("meta/hero/{}/{}", hero_id, window_key(filter));
}

swr::Fetch<std::vector<std::optional<domain::HeroBuild>>> fetch_build_definitions(api::ApiClient client,
                                                                                  std::vector<HeroBuildStat> chosen) {
    std::vector<detail::Fallible<std::optional<domain::HeroBuild>>> requests;
    requests.reserve(chosen.size());
    // One request for each chosen row, in the order of the rows.
    for (const HeroBuildStat& row : chosen) requests.push_back(api::fetch_build(client, row.build_id));
    auto joining = detail::join_each(std::move(requests));
    co_return co_await std::move(joining);
}

domain::HeroInsights build_hero_insights(std::uint32_t hero_id, const HeroSources& sources,
                                         std::span<const domain::Item> catalog_items,
                                         std::span<const HeroBuildStat> chosen,
                                         std::vector<std::optional<domain::HeroBuild>> definitions) {
    domain::HeroInsights insights;
    insights.hero_id = hero_id;
    insights.record = hero_record(sources.board, hero_id);
    // Needs the record set just above, because the hero's match count is an input to the item
    // tiers.
    insights.item_tiers = hero_item_tiers(sources.items, insights.record.matches, catalog_items);
    insights.relations = domain::meta::relations(sources.pairs, hero_id);
    // The definitions must be those fetched for exactly these chosen rows.
    insights.popular_builds = popular_builds(chosen, std::move(definitions));
    return insights;
}

swr::Fetch<domain::HeroInsights> fetch_hero_insights(storage::Storage storage, api::ApiClient client,
                                                     std::uint32_t hero_id, MetaFilter filter,
                                                     std::shared_ptr<const domain::CatalogData> catalog) {
    // The query and both keys below are taken from one filter, which hero_sources relies on. The
    // clock is read when the fetch runs, not when its awaitable is made.
    const MetaQuery query = filter.query(platform::unix_now());
    auto gathering =
        hero_sources(board_key(filter), pairs_key(filter), META_TTL, std::move(storage), client, query, hero_id);
    auto sources = co_await std::move(gathering);
    if (!sources) co_return std::unexpected(std::move(sources.error()));

    // Chosen only now, since the choice needs the build statistics. The fetch receives a copy
    // because the rows are used again for the page.
    std::vector<HeroBuildStat> chosen = best_six(sources->builds);
    auto fetching = fetch_build_definitions(client, chosen);
    auto definitions = co_await std::move(fetching);
    if (!definitions) co_return std::unexpected(std::move(definitions.error()));

    // A null catalogue does not fail the page; the item tiers are then computed against an empty
    // item list. Otherwise the span points into the catalogue, which the shared pointer held by
    // this coroutine keeps alive.
    const std::span<const domain::Item> items =
        catalog ? std::span<const domain::Item>(catalog->items) : std::span<const domain::Item>();
    co_return build_hero_insights(hero_id, *sources, items, chosen, std::move(*definitions));
}

asio::awaitable<swr::LoadResult> load_hero_insights(swr::SwrRequest<domain::HeroInsights> request,
                                                    api::ApiClient client, std::uint32_t hero_id, MetaFilter filter,
                                                    std::shared_ptr<const domain::CatalogData> catalog) {
    // Copies the storage out of the request, as the fetch reads the board and pairs rows itself.
    // This has to come before the next line moves the request away.
    auto fetch = fetch_hero_insights(request.storage, std::move(client), hero_id, filter, std::move(catalog));
    auto loading = swr::load(std::move(request), std::move(fetch));
    co_return co_await std::move(loading);
}

asio::awaitable<swr::LoadResult> hero_insights(storage::Storage storage, api::ApiClient client, std::uint32_t hero_id,
                                               MetaFilter filter, std::shared_ptr<const domain::CatalogData> catalog,
                                               swr::Sink<domain::HeroInsights> sink) {
    // The page and the rows beneath it age separately. A page built from a board row 50 minutes
    // old counts as fresh for another 60, so its board numbers can be 110 minutes old.
    swr::SwrRequest<domain::HeroInsights> request{.ttl = META_TTL,
                                                  .key = hero_insights_key(hero_id, filter),
                                                  .storage = std::move(storage),
                                                  .sink = std::move(sink)};
    auto loading = load_hero_insights(std::move(request), std::move(client), hero_id, filter, std::move(catalog));
    co_return co_await std::move(loading);
}

}  // namespace zendrift::services::meta

/*
 * Builds the catalog of heroes, items and rank tiers and loads it through the swr cache. load
 * pairs the cache request with a fetch, which joins three asset answers and passes them to
 * normalize for one ordered list each.
 */
#include "core/services/catalog_service.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/services/fetching.hpp"
#include "infra/api/assets.hpp"

namespace zendrift::services::catalog {

namespace asio = boost::asio;

namespace {

// Leaves one entry per key in ascending order: ids 3, 1, 3 become 1, 3, and the 3 kept is the one
// the answer gave first.
template <class Entry, class Key>
std::vector<Entry> sorted_unique(std::vector<Entry> entries, Key Entry::*key) {
    if (entries.size() < 2) return entries;
    std::ranges::stable_sort(entries, {}, key);
    // unique keeps the first of each run, which the stable sort left in answer order.
    const auto [end, last] = std::ranges::unique(entries, {}, key);
    // unique only moves the kept entries forward, so the leftovers behind them must be erased to
    // shorten the vector.
    entries.erase(end, last);
    return entries;
}

}  // namespace

// Each language has its own row: "english" gives "catalog/english".
std::string cache_key(std::string_view language_long_name) {
    return fmt::format("catalog/{}", language_long_name);
}

domain::CatalogData normalize(std::vector<domain::Hero> heroes, std::vector<domain::Item> items,
                              std::vector<domain::RankTier> ranks) {
    return domain::CatalogData{sorted_unique(std::move(heroes), &domain::Hero::id),
                               sorted_unique(std::move(items), &domain::Item::id),
                               sorted_unique(std::move(ranks), &domain::RankTier::tier)};
}

swr::Fetch<domain::CatalogData> fetch(api::ApiClient api) {
    // Named locals stay in the coroutine's frame, so the requests outlive the wait below.
    const api::ApiRequest heroes_request = api::hero_assets_request(api);
    const api::ApiRequest items_request = api::item_assets_request(api);
    const api::ApiRequest ranks_request = api::rank_assets_request(api);
    auto heroes = mapped(api::get_json(api, heroes_request, api::decode_hero_assets));
    auto items = mapped(api::get_json(api, items_request, api::decode_item_assets));
    auto ranks = mapped(api::get_json(api, ranks_request, api::decode_rank_assets));
    auto joined = join_all(std::move(heroes), std::move(items), std::move(ranks));
    auto lists = co_await std::move(joined);
    // An error from the join ends the fetch, so no partial catalog is returned.
    if (!lists) co_return std::unexpected(std::move(lists.error()));
    auto& [hero_list, item_list, rank_list] = *lists;
    co_return normalize(std::move(hero_list), std::move(item_list), std::move(rank_list));
}

asio::awaitable<swr::LoadResult> load(api::ApiClient api, storage::Storage storage, std::string key,
                                      swr::Sink<domain::CatalogData> sink) {
    swr::SwrRequest<domain::CatalogData> request{
        .ttl = TTL, .key = std::move(key), .storage = std::move(storage), .sink = std::move(sink)};
    auto fetching = fetch(std::move(api));
    auto loading = swr::load(std::move(request), std::move(fetching));
    co_return co_await std::move(loading);
}

}  // namespace zendrift::services::catalog

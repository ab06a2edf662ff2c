/*
 * Loads the page of one player on one hero. hero_insights describes the cache entry,
 * load_hero_insights hands it to swr::load together with the fetch, and fetch_hero_insights asks
 * the statistics API in two rounds, because the second needs the build ids picked from the first.
 * The answers then go through functions that do no I/O and assemble the page. A failure in either
 * round fails the whole fetch, so no partly filled page is returned.
 */
#include "core/services/player_hero_insights.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/services/meta_hero_insights.hpp"
#include "core/services/meta_join.hpp"
#include "core/view/total_order.hpp"
#include "infra/api/analytics.hpp"
#include "infra/api/players.hpp"

namespace zendrift::services::player {

namespace asio = boost::asio;

std::string hero_insights_key(std::uint32_t account_id, std::uint32_t hero_id) {
    return fmt::format("player/{}/hero/{}", account_id, hero_id);
}

std::uint32_t pick_rate_base(const std::optional<domain::HeroCareer>& career,
                             std::span<const meta::HeroItemStat> items) {
    // A career counts even when its matches are 0, which leaves the item tiers empty. Without one
    // the largest item count is the measure: rows of 12, 30 and 18 matches give a base of 30 and
    // pick rates of 0.4, 1.0 and 0.6.
    if (career) return career->record.matches;
    std::uint32_t largest = 0;
    for (const meta::HeroItemStat& row : items) largest = std::max(largest, row.record.matches);
    return largest;
}

std::vector<domain::TierRanking> player_item_tiers(std::span<const meta::HeroItemStat> items, std::uint32_t base,
                                                   std::span<const domain::Item> catalog_items) {
    std::vector<meta::ScoredItem> scored = meta::rank_known_items(items, base, catalog_items);
    // Has to run before the grouping, which cuts each tier after five rows and never reorders.
    // Sorting by matches first means that the items this player buys most survive the cut.
    sort::player_ranked_items(scored);
    return meta::group_by_tier(std::move(scored));
}

domain::PlayerHeroInsights build_player_hero_insights(std::uint32_t hero_id,
                                                      std::span<const domain::HeroCareer> careers,
                                                      std::span<const meta::HeroItemStat> items,
                                                      std::span<const domain::Item> catalog_items,
                                                      std::span<const meta::HeroBuildStat> chosen,
                                                      std::vector<std::optional<domain::HeroBuild>> definitions) {
    domain::PlayerHeroInsights insights;
    insights.hero_id = hero_id;
    const auto career = std::ranges::find(careers, hero_id, &domain::HeroCareer::hero_id);
    // Stored before the tiers are computed, because pick_rate_base reads the career from insights.
    // A hero without an entry leaves it unset and the base comes from the item rows.
    if (career != careers.end()) insights.career = *career;
    insights.item_tiers = player_item_tiers(items, pick_rate_base(insights.career, items), catalog_items);
    insights.builds = meta::popular_builds(chosen, std::move(definitions));
    return insights;
}

swr::Fetch<domain::PlayerHeroInsights> fetch_hero_insights(api::ApiClient client, std::uint32_t account_id,
                                                           std::uint32_t hero_id,
                                                           std::shared_ptr<const domain::CatalogData> catalog) {
    // fetch_rows copies each request, so these temporaries may end with their statement. The item
    // and build requests take the hero before the account, the reverse of this function's order,
    // and both are std::uint32_t, so a swap would compile unnoticed.
    auto careers =
        meta::detail::fetch_rows(client, api::player_hero_stats_request(account_id), api::decode_player_hero_stats);
    auto items =
        meta::detail::fetch_rows(client, api::player_item_stats_request(hero_id, account_id), api::decode_item_stats);
    auto builds =
        meta::detail::fetch_rows(client, api::player_build_stats_request(hero_id, account_id), api::decode_build_stats);
    auto joining = join_all(std::move(careers), std::move(items), std::move(builds));
    auto joined = co_await std::move(joining);
    if (!joined) co_return std::unexpected(std::move(joined.error()));
    // The names refer into joined, which stays in the coroutine frame, so the rows remain valid
    // across the second wait below.
    auto& [career_rows, item_rows, build_rows] = *joined;

    // Choosing before fetching limits the second round to the definitions of at most six builds.
    // The same list is used again at the end, as popular_builds pairs it with the definitions by
    // index.
    std::vector<meta::HeroBuildStat> chosen = meta::best_six(build_rows);
    auto fetching = meta::fetch_build_definitions(client, chosen);
    auto definitions = co_await std::move(fetching);
    if (!definitions) co_return std::unexpected(std::move(definitions.error()));

    // A null catalogue becomes an empty span: the page then has no item tiers but still shows the
    // career and the builds.
    const std::span<const domain::Item> catalog_items =
        catalog ? std::span<const domain::Item>(catalog->items) : std::span<const domain::Item>();
    co_return build_player_hero_insights(hero_id, career_rows, item_rows, catalog_items, chosen,
                                         std::move(*definitions));
}

asio::awaitable<swr::LoadResult> load_hero_insights(swr::SwrRequest<domain::PlayerHeroInsights> request,
                                                    api::ApiClient client, std::uint32_t account_id,
                                                    std::uint32_t hero_id,
                                                    std::shared_ptr<const domain::CatalogData> catalog) {
    // Creating the fetch sends nothing, since an asio coroutine starts suspended; whether and when
    // it runs is left to swr::load.
    auto fetch = fetch_hero_insights(std::move(client), account_id, hero_id, std::move(catalog));
    auto loading = swr::load(std::move(request), std::move(fetch));
    co_return co_await std::move(loading);
}

asio::awaitable<swr::LoadResult> hero_insights(storage::Storage storage, api::ApiClient client,
                                               std::uint32_t account_id, std::uint32_t hero_id,
                                               std::shared_ptr<const domain::CatalogData> catalog,
                                               swr::Sink<domain::PlayerHeroInsights> sink) {
    swr::SwrRequest<domain::PlayerHeroInsights> request{.ttl = HERO_INSIGHTS_TTL,
                                                        .key = hero_insights_key(account_id, hero_id),
                                                        .storage = std::move(storage),
                                                        .sink = std::move(sink)};
    // The ids given here must be the ones in the key, or one player's page would be stored under
    // another's.
    auto loading = load_hero_insights(std::move(request), std::move(client), account_id, hero_id, std::move(catalog));
    co_return co_await std::move(loading);
}

namespace sort {

void player_ranked_items(std::span<meta::ScoredItem> rows) {
    std::ranges::stable_sort(rows, [](const meta::ScoredItem& a, const meta::ScoredItem& b) {
        if (a.tier != b.tier) return a.tier < b.tier;
        // Within a tier, 20 matches with a score of 0.4 go before 10 matches with 0.9. The score
        // only separates rows with equal matches.
        if (a.matches != b.matches) return a.matches > b.matches;
        const auto a_score = view::total_order_key(a.score);
        const auto b_score = view::total_order_key(b.score);
        if (a_score != b_score) return a_score > b_score;
        return a.item_id < b.item_id;
    });
}

}  // namespace sort

}  // namespace zendrift::services::player

/*
 * Fetches the statistics of one filter by building several row requests first and awaiting them
 * together through join_all. The board and the pairs are each a join of two requests, and the
 * sources of a hero join both of them, read through the cache, with two requests of the hero's
 * own. An error from a join is passed on unchanged, so no partly filled value leaves these
 * functions.
 */
#include "core/services/meta_board.hpp"

#include <tuple>
#include <utility>

#include "core/services/meta_join.hpp"
#include "infra/api/analytics.hpp"
#include "platform/clock.hpp"

namespace zendrift::services::meta {

namespace asio = boost::asio;

swr::Fetch<domain::Board> fetch_board(api::ApiClient client, MetaQuery query) {
    // A bracket of tiers 7 to 9 gives the bounds 70 and 96; without a bracket they are absent.
    // Both requests take the same bounds, so their rows describe the same matches' ranks.
    const auto bounds = query.badge_bounds();
    auto picks =
        detail::fetch_rows(client, api::hero_stats_request(query.min_unix_timestamp, bounds), api::decode_hero_stats);
    auto bans = detail::fetch_rows(client, api::hero_ban_stats_request(query.min_unix_timestamp, bounds),
                                   api::decode_hero_ban_stats);
    // Neither request has started yet; join_all spawns both, where awaiting them one after the
    // other would add up their waiting times.
    auto joining = join_all(std::move(picks), std::move(bans));
    auto joined = co_await std::move(joining);
    if (!joined) co_return std::unexpected(std::move(joined.error()));
    auto& [pick_rows, ban_rows] = *joined;
    co_return domain::Board{std::move(pick_rows), std::move(ban_rows)};
}

swr::Fetch<domain::Pairs> fetch_pairs(api::ApiClient client, MetaQuery query) {
    const auto bounds = query.badge_bounds();
    auto matchups = detail::fetch_rows(client, api::hero_counter_stats_request(query.min_unix_timestamp, bounds),
                                       api::decode_hero_counter_stats);
    auto synergies = detail::fetch_rows(client, api::hero_synergy_stats_request(query.min_unix_timestamp, bounds),
                                        api::decode_hero_synergy_stats);
    auto joining = join_all(std::move(matchups), std::move(synergies));
    auto joined = co_await std::move(joining);
    if (!joined) co_return std::unexpected(std::move(joined.error()));
    // The tuple follows the order of join_all's arguments, so the two must be changed together.
    // The names refer into the joined result, which is why the moves below avoid copying rows.
    auto& [matchup_rows, synergy_rows] = *joined;
    co_return domain::Pairs{std::move(matchup_rows), std::move(synergy_rows)};
}

asio::awaitable<swr::LoadResult> board(MetaFilter filter, storage::Storage storage, api::ApiClient client,
                                       swr::Sink<domain::Board> sink) {
    // With a 30 day window, a time of 2,595,700 gives a start of 3,700, rounded down to 3,600. The
    // cache key holds the window's length and not this start, so loads at different times share
    // one row.
    const MetaQuery query = filter.query(platform::unix_now());
    swr::SwrRequest<domain::Board> request{
        .ttl = META_TTL, .key = board_key(filter), .storage = std::move(storage), .sink = std::move(sink)};
    auto fetch = fetch_board(std::move(client), query);
    auto loading = swr::load(std::move(request), std::move(fetch));
    co_return co_await std::move(loading);
}

// The keys and the query must come from the same filter. Nothing here compares them, and a
// mismatch would store one filter's rows under another's key.
swr::Fetch<HeroSources> hero_sources(std::string board_key, std::string pairs_key, std::chrono::nanoseconds ttl,
                                     storage::Storage storage, api::ApiClient client, MetaQuery query,
                                     std::uint32_t hero_id) {
    const auto bounds = query.badge_bounds();
    auto board_source = swr::cached(ttl, std::move(board_key), storage, fetch_board(client, query));
    auto pairs_source = swr::cached(ttl, std::move(pairs_key), storage, fetch_pairs(client, query));
    auto items = detail::fetch_rows(client, api::hero_item_stats_request(hero_id, query.min_unix_timestamp, bounds),
                                    api::decode_item_stats);
    auto builds = detail::fetch_rows(client, api::hero_build_stats_request(hero_id, query.min_unix_timestamp, bounds),
                                     api::decode_build_stats);
    // The joins nest: when the board and the pairs both need fetching, their two row fetches each
    // run beside the items and the builds, six at once. A failure in one source cancels the
    // others.
    auto joining = join_all(std::move(board_source), std::move(pairs_source), std::move(items), std::move(builds));
    auto joined = co_await std::move(joining);
    if (!joined) co_return std::unexpected(std::move(joined.error()));
    auto& [board_value, pairs_value, item_rows, build_rows] = *joined;
    co_return HeroSources{std::move(board_value), std::move(pairs_value), std::move(item_rows), std::move(build_rows)};
}

}  // namespace zendrift::services::meta

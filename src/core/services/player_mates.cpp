/*
 * Loads the players an account has shared matches with: mates describes the cache entry and passes
 * it to swr::load along with a fetch that has not started yet.
 */
#include "core/services/player_mates.hpp"

#include <utility>

#include <fmt/format.h>

#include "core/services/fetching.hpp"
#include "infra/api/players.hpp"

namespace zendrift::services::player {

std::string mates_key(std::uint32_t account_id) { return fmt::format("player/{}/mates", account_id); }

swr::Fetch<std::vector<domain::MateStat>> fetch_mates(api::ApiClient api, std::uint32_t account_id) {
    const api::ApiRequest request = api::mate_stats_request(account_id);
    auto reading = services::mapped(api::get_json(api, request, api::decode_mate_stats));
    // Awaiting here, instead of returning the operation, keeps api and request alive in this
    // coroutine's frame until the answer is decoded.
    co_return co_await std::move(reading);
}

boost::asio::awaitable<swr::LoadResult> mates(std::uint32_t account_id, api::ApiClient api, storage::Storage storage,
                                              runtime::Sender<CachedValue<std::vector<domain::MateStat>>> sender) {
    swr::SwrRequest<std::vector<domain::MateStat>> request{
        .ttl = MATES_TTL, .key = mates_key(account_id), .storage = std::move(storage), .sink = std::move(sender)};
    auto fetching = fetch_mates(std::move(api), account_id);
    // Key and fetch come from the same account id, so an entry holds that account's list.
    auto loading = swr::load(std::move(request), std::move(fetching));
    co_return co_await std::move(loading);
}

}  // namespace zendrift::services::player

#pragma once
// One match's detail (kind, times, winner, every player with name, hero,
// counts and final items), loaded through the stale-while-revalidate cache.

#include <chrono>
#include <cstdint>
#include <string>

#include <boost/asio/awaitable.hpp>

#include "domain/game_records.hpp"
#include "core/services/swr.hpp"
#include "infra/api/requests.hpp"
#include "infra/runtime/channel.hpp"
#include "infra/storage/storage.hpp"

namespace zendrift::services::matches {

// A finished match no longer changes.
inline constexpr std::chrono::seconds DETAIL_TTL{2'592'000};

// "match/{match id}".
std::string detail_key(std::uint64_t match_id);

// The metadata, then the players' Steam profiles for their names; both must succeed.
swr::Fetch<domain::MatchDetail> fetch_detail(api::ApiClient api, std::uint64_t match_id);

boost::asio::awaitable<swr::LoadResult> load_detail(swr::SwrRequest<domain::MatchDetail> request, api::ApiClient api,
                                                    std::uint64_t match_id);

boost::asio::awaitable<swr::LoadResult> detail(std::uint64_t match_id, api::ApiClient api, storage::Storage storage,
                                               runtime::Sender<CachedValue<domain::MatchDetail>> sender);

}  // namespace zendrift::services::matches

#pragma once
// A player's snapshot (Steam name and avatar, rank badge, match history),
// loaded through the stale-while-revalidate cache.

#include <chrono>
#include <cstdint>
#include <string>

#include <boost/asio/awaitable.hpp>

#include "domain/game_records.hpp"
#include "core/services/swr.hpp"
#include "infra/api/requests.hpp"
#include "infra/runtime/channel.hpp"
#include "infra/storage/storage.hpp"

namespace zendrift::services::player {

inline constexpr std::chrono::seconds SNAPSHOT_TTL{300};

// "player/{account id}".
std::string snapshot_key(std::uint32_t account_id);

// The profile, rank and history requests at once; the first failure ends it.
// A rank answered 403 means no badge; a history answered 429 is still used
// when its body is a match history.
swr::Fetch<domain::PlayerSnapshot> fetch_snapshot(api::ApiClient api, std::uint32_t account_id);

boost::asio::awaitable<swr::LoadResult> load_snapshot(swr::SwrRequest<domain::PlayerSnapshot> request,
                                                      api::ApiClient api, std::uint32_t account_id);

// `force` makes the freshness period 0 s: the stored copy still goes out
// first, marked stale, and a fresh one is always fetched.
boost::asio::awaitable<swr::LoadResult> snapshot(std::uint32_t account_id, bool force, api::ApiClient api,
                                                 storage::Storage storage,
                                                 runtime::Sender<CachedValue<domain::PlayerSnapshot>> sender);

}  // namespace zendrift::services::player

#pragma once
// The players the user shared matches with (at least two on the same team),
// loaded through the stale-while-revalidate cache.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "domain/game_records.hpp"
#include "core/services/swr.hpp"
#include "infra/api/requests.hpp"
#include "infra/runtime/channel.hpp"
#include "infra/storage/storage.hpp"

namespace zendrift::services::player {

// The same with or without F5: a forced friends refresh never reaches it.
inline constexpr std::chrono::seconds MATES_TTL{300};

// "player/{account id}/mates".
std::string mates_key(std::uint32_t account_id);

swr::Fetch<std::vector<domain::MateStat>> fetch_mates(api::ApiClient api, std::uint32_t account_id);

// The list keeps the answer's order.
boost::asio::awaitable<swr::LoadResult> mates(std::uint32_t account_id, api::ApiClient api, storage::Storage storage,
                                              runtime::Sender<CachedValue<std::vector<domain::MateStat>>> sender);

}  // namespace zendrift::services::player

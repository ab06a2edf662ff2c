#pragma once
// The followed players: the favourite star's toggle, the follow of the own
// account and the friends ladder's removal.

#include <cstdint>
#include <expected>

#include <boost/asio/awaitable.hpp>

#include "infra/error.hpp"
#include "infra/storage/storage.hpp"
#include "platform/clock.hpp"

namespace zendrift::services::friends {

// Unix seconds; 0 before 1970.
using Clock = std::int64_t (*)();

// Follows an account that is not followed (with `added_at` now) and unfollows
// one that is; gives the state that results. The read and the write are one
// transaction in one job, so two quick presses always cancel each other out.
boost::asio::awaitable<std::expected<bool, ServiceError>> toggle_favourite(storage::Storage storage,
                                                                          std::uint32_t account_id,
                                                                          Clock now = platform::unix_now);

// Follows the account with `added_at` now unless it is followed already;
// whether it was added. The check and the insert are one statement, so two
// follows of one account add it once.
boost::asio::awaitable<std::expected<bool, ServiceError>> follow(storage::Storage storage, std::uint32_t account_id,
                                                                Clock now = platform::unix_now);

// Unfollows the account; nothing happens when it is not followed. The ladder
// removes with this rather than a toggle, so a stale row can never follow a
// player again.
boost::asio::awaitable<std::expected<void, ServiceError>> remove_favourite(storage::Storage storage,
                                                                          std::uint32_t account_id);

}  // namespace zendrift::services::friends

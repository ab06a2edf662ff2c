/*
 * Reads and changes the table of followed accounts through jobs handed to the storage, each job
 * working on one connection. The toggle needs two statements, a read and a write, and so wraps
 * them in an explicit transaction; the follow gets by with one insert and its count of changed
 * rows. Storage errors leave the jobs as they are and become service errors only in the coroutines
 * that await them.
 */
#include "core/services/friends.hpp"

#include <algorithm>
#include <utility>

namespace zendrift::services::friends {

namespace {

using storage::Connection;
using storage::SqlResult;

// Must run inside the caller's transaction, since the write depends on what the read found. The
// result is the new state: an account found in the list is removed and gives false, a missing one
// is added and gives true.
SqlResult<bool> toggle_in(Connection& db, std::uint32_t account_id, std::int64_t added_at) {
    auto rows = storage::statements::favorites_list(db);
    if (!rows) return std::unexpected(rows.error());
    const auto is_account = [account_id](const storage::FavoriteRow& row) { return row.account_id == account_id; };
    const bool followed = std::any_of(rows->begin(), rows->end(), is_account);
    auto changed = followed ? storage::statements::favorites_remove(db, account_id)
                            : storage::statements::favorites_add(db, account_id, added_at);
    if (!changed) return std::unexpected(changed.error());
    return !followed;
}

// IMMEDIATE takes the write lock before the read, so no other connection can
// change the table between the two.
SqlResult<bool> toggle_job(Connection& db, std::uint32_t account_id, std::int64_t added_at) {
    // When this fails no transaction was opened, so there is nothing to roll back.
    if (auto begun = db.execute("BEGIN IMMEDIATE"); !begun) return std::unexpected(begun.error());
    auto toggled = toggle_in(db, account_id, added_at);
    if (toggled) {
        // A failed commit replaces the new state with its error, so a caller never gets a state
        // that was not stored.
        if (auto committed = db.execute("COMMIT"); !committed) toggled = std::unexpected(committed.error());
    }
    // SQLite ends the transaction by itself on some errors, hence the check before rolling back.
    // The rollback's own result is dropped so that the first error is the one reported.
    if (!toggled && db.in_transaction()) (void)db.execute("ROLLBACK");
    return toggled;
}

}  // namespace

boost::asio::awaitable<std::expected<bool, ServiceError>> toggle_favourite(storage::Storage storage,
                                                                          std::uint32_t account_id, Clock now) {
    // Read before the job is handed over, so time spent waiting for the storage does not shift the
    // stored moment.
    const std::int64_t added_at = now();
    auto job = [account_id, added_at](Connection& db) { return toggle_job(db, account_id, added_at); };
    auto result = co_await storage.run(std::move(job));
    if (!result) co_return std::unexpected(error::map_infra_error(std::move(result.error())));
    co_return *result;
}

boost::asio::awaitable<std::expected<bool, ServiceError>> follow(storage::Storage storage, std::uint32_t account_id,
                                                                Clock now) {
    const std::int64_t added_at = now();
    // The insert does nothing for an account already there: one changed row is an added account.
    auto job = [account_id, added_at](Connection& db) -> SqlResult<bool> {
        auto changed = storage::statements::favorites_add(db, account_id, added_at);
        if (!changed) return std::unexpected(changed.error());
        return *changed > 0;
    };
    auto result = co_await storage.run(std::move(job));
    if (!result) co_return std::unexpected(error::map_infra_error(std::move(result.error())));
    co_return *result;
}

boost::asio::awaitable<std::expected<void, ServiceError>> remove_favourite(storage::Storage storage,
                                                                          std::uint32_t account_id) {
    return storage::favorites::remove(storage, account_id);
}

}  // namespace zendrift::services::friends

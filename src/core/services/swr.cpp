/*
 * Does the part of a cache load that needs no record type: judging the age of a stored copy,
 * reading a row and writing one back. Storage errors end here as log lines, so a failed read looks
 * like a missing row, and after a failed write the load still hands out its record.
 */
#include "core/services/swr.hpp"

#include <limits>

namespace zendrift::services::swr {

namespace asio = boost::asio;

std::int64_t age_of(std::int64_t stored_at, std::int64_t now) {
    if (stored_at >= now) return 0;
    std::int64_t age = 0;
    // The difference only overflows when stored_at is far below zero; the saturated age then
    // exceeds the whole seconds of every ttl, so the copy counts as stale.
    if (__builtin_sub_overflow(now, stored_at, &age)) return std::numeric_limits<std::int64_t>::max();
    return age;
}

bool is_stale(std::int64_t age_secs, std::chrono::nanoseconds ttl) {
    using namespace std::chrono;
    if (ttl <= nanoseconds::zero()) return true;
    // Compared in whole seconds first so that a huge age cannot overflow.
    const auto whole = duration_cast<seconds>(ttl);
    const bool has_fraction = ttl - whole > nanoseconds::zero();
    // With a ttl of 1.5 s, whole is 1: age 1 is still fresh and age 2 is stale. With a ttl of
    // exactly 2 s, age 2 is already stale.
    if (age_secs != whole.count()) return age_secs > whole.count();
    return !has_fraction;
}

asio::awaitable<void> store_payload(storage::Storage storage, std::string key, Payload payload) {
    if (!payload) {
        log::warn(LOG_TARGET, "value cannot be serialized for the cache",
                  {log::text("key", key), log::display("error", payload.error().message)});
        co_return;
    }
    // The row's age counts from this point, after the fetch, not from when the request was sent.
    const std::int64_t now = platform::unix_now();
    auto writing = storage::cache::put(storage, key, std::move(*payload), now);
    std::expected<void, ServiceError> written = co_await std::move(writing);
    if (!written) {
        log::warn(LOG_TARGET, "cache write failed",
                  {log::text("key", key), log::display("error", written.error().display())});
    }
}

asio::awaitable<void> store_payload(WriteBack write_back) {
    auto storing = store_payload(std::move(write_back.storage), std::move(write_back.key),
                                 std::move(write_back.payload));
    co_await std::move(storing);
}

namespace detail {

asio::awaitable<std::optional<storage::CacheRow>> read_row(storage::Storage storage, std::string key) {
    auto reading = storage::cache::get(storage, key);
    std::expected<std::optional<storage::CacheRow>, ServiceError> row = co_await std::move(reading);
    if (!row) {
        log::warn(LOG_TARGET, "cache read failed, falling back to the source",
                  {log::text("key", key), log::display("error", row.error().display())});
        co_return std::nullopt;
    }
    co_return std::move(*row);
}

void log_undecodable(std::string_view key, std::string_view error) {
    log::debug(LOG_TARGET, "cache entry no longer decodes, ignoring it",
               {log::text("key", key), log::display("error", error)});
}

}  // namespace detail

}  // namespace zendrift::services::swr

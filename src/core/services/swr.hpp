#pragma once
// Stale-while-revalidate: the last stored copy of a record goes out at once,
// and a fresh copy from the source replaces it when the stored one is missing
// or older than its freshness period.
//
//   auto [sender, receiver] = swr::channel<domain::MatchDetail>(runtime.executor());
//   swr::SwrRequest<domain::MatchDetail> request{.ttl = 3600s, .key = "match/7", .storage = storage,
//                                                .sink = std::move(sender)};
//   auto fetch = fetch_detail(api, 7);          // an awaitable, not started yet
//   auto loading = swr::load(std::move(request), std::move(fetch));
//   swr::LoadResult result = co_await std::move(loading);
//
// The receiver sees up to two values (a cached one, then a fresh one) and then
// its end. The loads run inside the calling task; only the row read and the
// row write go to the blocking pool.

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include "domain/cache_json.hpp"
#include "core/services/load_failure.hpp"
#include "infra/error.hpp"
#include "infra/runtime/channel.hpp"
#include "infra/storage/storage.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"

namespace zendrift::services::swr {

inline constexpr std::string_view LOG_TARGET = "zendrift_core::services::swr";

// One value of a load: the cached copy (stale when at least `ttl` old) or the
// fresh one (never stale).
template <class T>
struct CachedValue {
    T value;
    bool stale = false;
};

// A decoded cache row.
template <class T>
struct Stored {
    T value;
    std::int64_t stored_at = 0;
};

// The compact JSON of a record, or why it could not be written.
using Payload = std::expected<std::string, domain::json::Error>;

// A write-back prepared for store_payload: the payload with its key and storage.
struct WriteBack {
    storage::Storage storage;
    std::string key;
    Payload payload;
};

// What the source of a load gives: the new record or the mapped error. An
// awaitable does not start before it is awaited, so a load only runs it when
// it needs to.
template <class T>
using Fetch = boost::asio::awaitable<std::expected<T, ServiceError>>;

// Where a load's values go: the sending end of a channel of CachedValue<T>,
// or a publisher that takes the bare record (the shared catalogue's watch).
// Sending never waits; a value the receiver can no longer take is dropped.
template <class T>
class Sink {
public:
    using Publish = std::move_only_function<void(T)>;

    // Sends nowhere.
    Sink() = default;
    // The channel needs room for two values (swr::channel gives that), so
    // the load never waits for its reader.
    Sink(runtime::Sender<CachedValue<T>> sender) : target_(std::move(sender)) {}

    static Sink publishing(Publish publish) {
        Sink sink;
        if (publish) sink.target_ = std::move(publish);
        return sink;
    }

    void send(T value, bool stale) {
        if (auto* sender = std::get_if<runtime::Sender<CachedValue<T>>>(&target_)) {
            CachedValue<T> message{std::move(value), stale};
            sender->try_send(std::move(message));
        } else if (auto* publish = std::get_if<Publish>(&target_)) {
            (*publish)(std::move(value));
        }
    }

    // Lets go of the sending end: a channel's receiver then sees its end.
    void release() { target_ = std::monostate{}; }

private:
    std::variant<std::monostate, runtime::Sender<CachedValue<T>>, Publish> target_;
};

// A channel for one load: room for the cached and the fresh value.
template <class T>
std::pair<runtime::Sender<CachedValue<T>>, runtime::Receiver<CachedValue<T>>> channel(
    boost::asio::any_io_executor executor) {
    return runtime::make_channel<CachedValue<T>>(std::move(executor), 2);
}

// The argument block of one load. `key` is owned, so a request built from a
// temporary text cannot dangle while the load waits.
template <class T>
struct SwrRequest {
    // 0 makes every stored copy stale: a forced refresh.
    std::chrono::nanoseconds ttl{0};
    std::string key;
    storage::Storage storage;
    Sink<T> sink;
};

// now - stored_at in whole seconds: 0 when stored_at lies in the future,
// saturated at the largest signed 64-bit value.
std::int64_t age_of(std::int64_t stored_at, std::int64_t now);

// Whether a copy of that age is stale under `ttl` (age >= ttl, nanoseconds
// included; a negative ttl counts as 0).
bool is_stale(std::int64_t age_secs, std::chrono::nanoseconds ttl);

template <class T>
Payload serialize(const T& value) {
    return domain::write_json(value);
}

// Takes now as stored_at and writes the row; a serialization error or a failed
// write is logged at WARN and nothing else happens.
boost::asio::awaitable<void> store_payload(storage::Storage storage, std::string key, Payload payload);
boost::asio::awaitable<void> store_payload(WriteBack write_back);

namespace detail {

// The row of `key`, or none (a read failure is logged at WARN).
boost::asio::awaitable<std::optional<storage::CacheRow>> read_row(storage::Storage storage, std::string key);
void log_undecodable(std::string_view key, std::string_view error);

}  // namespace detail

// The decoded row of `key`, or none when it is missing, unreadable or no
// longer decodes as a T. Never fails.
template <class T>
boost::asio::awaitable<std::optional<Stored<T>>> read_cached(storage::Storage storage, std::string key) {
    auto reading = detail::read_row(std::move(storage), key);
    std::optional<storage::CacheRow> row = co_await std::move(reading);
    if (!row) co_return std::nullopt;
    domain::json::Result<T> decoded = domain::read_json<T>(row->payload);
    if (!decoded) {
        detail::log_undecodable(key, decoded.error().message);
        co_return std::nullopt;
    }
    co_return Stored<T>{std::move(*decoded), row->stored_at};
}

// Sends the cached copy, ends there when it is fresh, else runs the fetch,
// writes the row and then sends the fresh value. The sink is released on
// every way out.
template <class T>
boost::asio::awaitable<LoadResult> load(SwrRequest<T> request, Fetch<T> fetch) {
    auto reading = read_cached<T>(request.storage, request.key);
    std::optional<Stored<T>> stored = co_await std::move(reading);
    const bool sent_cached = stored.has_value();
    if (stored) {
        const bool stale = is_stale(age_of(stored->stored_at, platform::unix_now()), request.ttl);
        request.sink.send(std::move(stored->value), stale);
        stored.reset();
        if (!stale) {
            request.sink.release();
            co_return LoadResult{};
        }
    }

    std::expected<T, ServiceError> fetched = co_await std::move(fetch);
    if (!fetched) {
        request.sink.release();
        if (sent_cached) co_return std::unexpected(LoadFailure(LoadFailure::CachedKept{std::move(fetched.error())}));
        co_return std::unexpected(LoadFailure(LoadFailure::NothingToShow{std::move(fetched.error())}));
    }

    Payload payload = serialize(*fetched);
    auto storing = store_payload(request.storage, request.key, std::move(payload));
    co_await std::move(storing);
    request.sink.send(std::move(*fetched), false);
    request.sink.release();
    co_return LoadResult{};
}

// The single-value form: a fresh stored copy, else the fetched record (written
// back first). A stale copy is not a fallback when the fetch fails.
template <class T>
boost::asio::awaitable<std::expected<T, ServiceError>> cached(std::chrono::nanoseconds ttl, std::string key,
                                                              storage::Storage storage, Fetch<T> fetch) {
    auto reading = read_cached<T>(storage, key);
    std::optional<Stored<T>> stored = co_await std::move(reading);
    if (stored && !is_stale(age_of(stored->stored_at, platform::unix_now()), ttl)) {
        co_return std::move(stored->value);
    }
    stored.reset();

    std::expected<T, ServiceError> fetched = co_await std::move(fetch);
    if (!fetched) co_return std::unexpected(std::move(fetched.error()));
    Payload payload = serialize(*fetched);
    auto storing = store_payload(std::move(storage), std::move(key), std::move(payload));
    co_await std::move(storing);
    co_return std::move(*fetched);
}

}  // namespace zendrift::services::swr

namespace zendrift::services {
using swr::CachedValue;
using swr::SwrRequest;
}  // namespace zendrift::services

#pragma once
// The shared database handle. Every statement after start-up runs as one job
// on the runtime's blocking pool, under the one lock of the one connection.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "infra/error.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/storage/sqlite.hpp"
#include "infra/storage/statements.hpp"

namespace zendrift::storage {

inline constexpr std::string_view LOG_TARGET = "zendrift_infra::storage";
inline constexpr int BUSY_TIMEOUT_MS = 5000;

// Opens (creating when missing) with a busy time-out of 5000 ms, journal mode
// WAL and synchronous NORMAL; the caller then hands it to Storage::create.
std::expected<Connection, InfraError> open_database(const std::filesystem::path& file);

class Storage {
public:
    // open_database and create in one, for start-up. A file that SQLite finds
    // corrupt or not a database (on opening, on the pragmas or on migrating)
    // is moved aside with its "-wal" and "-shm" as "<file>.corrupt" (or
    // ".corrupt.1", …: never over an earlier one), logged, and a new database
    // takes its place. A newer schema, a busy or locked file and any other
    // failure are returned with the file left as it is.
    static std::expected<Storage, InfraError> open(const std::filesystem::path& file,
                                                   std::shared_ptr<runtime::Runtime> runtime,
                                                   int busy_timeout_ms = BUSY_TIMEOUT_MS);

    // Migrates the connection and keeps it; on failure the connection is closed.
    static std::expected<Storage, InfraError> create(Connection connection, std::shared_ptr<runtime::Runtime> runtime);

    // Runs job(Connection&) -> SqlResult<T> on the blocking pool under the lock.
    // The job keeps the connection alive and finishes even when the awaiting
    // task is aborted. The handle may go before the returned operation is awaited.
    template <class F>
    auto run(F job) const {
        return run_on(shared_, std::move(job));
    }

private:
    struct Shared {
        Shared(Connection c, std::shared_ptr<runtime::Runtime> r) : connection(std::move(c)), runtime(std::move(r)) {}
        std::mutex mutex;
        Connection connection;
        std::shared_ptr<runtime::Runtime> runtime;
    };
    explicit Storage(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

    template <class F>
    static auto run_on(std::shared_ptr<Shared> shared, F job)
        -> boost::asio::awaitable<std::expected<typename std::invoke_result_t<F&, Connection&>::value_type, InfraError>> {
        using T = typename std::invoke_result_t<F&, Connection&>::value_type;
        auto runtime = shared->runtime;
        auto blocking = [shared = std::move(shared), job = std::move(job)]() mutable -> std::expected<T, InfraError> {
            std::lock_guard lock(shared->mutex);
            auto result = job(shared->connection);
            if (!result) return std::unexpected(result.error().infra());
            if constexpr (std::is_void_v<T>) {
                return {};
            } else {
                return std::move(*result);
            }
        };
        auto outcome = co_await runtime->run_blocking(std::move(blocking));
        if (!outcome) co_return std::unexpected(std::move(outcome.error()));
        co_return std::move(*outcome);
    }

    std::shared_ptr<Shared> shared_;
};

namespace cache {
boost::asio::awaitable<std::expected<std::optional<CacheRow>, ServiceError>> get(Storage storage, std::string key);
boost::asio::awaitable<std::expected<void, ServiceError>> put(Storage storage, std::string key,
                                                                std::string payload, std::int64_t stored_at);
// Unmapped: its one caller only logs it.
boost::asio::awaitable<std::expected<std::uint64_t, InfraError>> delete_older_than(Storage storage,
                                                                                   std::int64_t cutoff);
}  // namespace cache

namespace favorites {
boost::asio::awaitable<std::expected<std::vector<FavoriteRow>, ServiceError>> list(Storage storage);
boost::asio::awaitable<std::expected<void, ServiceError>> add(Storage storage, std::uint32_t account_id,
                                                                std::int64_t added_at);
boost::asio::awaitable<std::expected<void, ServiceError>> remove(Storage storage, std::uint32_t account_id);
}  // namespace favorites

}  // namespace zendrift::storage

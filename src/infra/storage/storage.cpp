#include "infra/storage/storage.hpp"

#include "infra/storage/migrations.hpp"

namespace zendrift::storage {
namespace {

template <class T>
std::expected<T, ServiceError> mapped(std::expected<T, InfraError> result) {
    if (!result) return std::unexpected(error::map_infra_error(std::move(result.error())));
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return std::move(*result);
    }
}

std::expected<void, ServiceError> drop_count(std::expected<std::int64_t, InfraError> result) {
    if (!result) return std::unexpected(error::map_infra_error(std::move(result.error())));
    return {};
}

}  // namespace

std::expected<Connection, InfraError> open_database(const std::filesystem::path& file) {
    auto connection = Connection::open(file, 5000);
    if (!connection) return std::unexpected(connection.error().infra());
    // journal_mode answers with a row; a failure to switch shows as another mode.
    auto journal = connection->prepare("PRAGMA journal_mode=WAL");
    if (!journal) return std::unexpected(journal.error().infra());
    auto row = journal->step();
    if (!row) return std::unexpected(row.error().infra());
    if (!*row || journal->column_text(0) != "wal") {
        return std::unexpected(SqliteError{0, "journal mode WAL could not be set"}.infra());
    }
    if (auto sync = connection->execute("PRAGMA synchronous=NORMAL"); !sync) {
        return std::unexpected(sync.error().infra());
    }
    return std::move(*connection);
}

std::expected<Storage, InfraError> Storage::create(Connection connection, std::shared_ptr<runtime::Runtime> runtime) {
    if (auto migrated = migrations::migrate(connection); !migrated) return std::unexpected(migrated.error());
    return Storage(std::make_shared<Shared>(std::move(connection), std::move(runtime)));
}

namespace cache {

boost::asio::awaitable<std::expected<std::optional<CacheRow>, ServiceError>> get(Storage storage,
                                                                               std::string key) {
    auto job = [key = std::move(key)](Connection& db) { return statements::cache_get(db, key); };
    auto result = co_await storage.run(std::move(job));
    co_return mapped(std::move(result));
}

boost::asio::awaitable<std::expected<void, ServiceError>> put(Storage storage, std::string key,
                                                                std::string payload, std::int64_t stored_at) {
    auto job = [key = std::move(key), payload = std::move(payload), stored_at](Connection& db) {
        return statements::cache_put(db, key, payload, stored_at);
    };
    auto result = co_await storage.run(std::move(job));
    co_return drop_count(std::move(result));
}

boost::asio::awaitable<std::expected<std::uint64_t, InfraError>> delete_older_than(Storage storage,
                                                                                   std::int64_t cutoff) {
    auto job = [cutoff](Connection& db) { return statements::cache_delete_older_than(db, cutoff); };
    auto result = co_await storage.run(std::move(job));
    if (!result) co_return std::unexpected(std::move(result.error()));
    co_return static_cast<std::uint64_t>(*result);
}

}  // namespace cache

namespace favorites {

boost::asio::awaitable<std::expected<std::vector<FavoriteRow>, ServiceError>> list(Storage storage) {
    auto job = [](Connection& db) { return statements::favorites_list(db); };
    auto result = co_await storage.run(std::move(job));
    co_return mapped(std::move(result));
}

boost::asio::awaitable<std::expected<void, ServiceError>> add(Storage storage, std::uint32_t account_id,
                                                                std::int64_t added_at) {
    auto job = [account_id, added_at](Connection& db) { return statements::favorites_add(db, account_id, added_at); };
    auto result = co_await storage.run(std::move(job));
    co_return drop_count(std::move(result));
}

boost::asio::awaitable<std::expected<void, ServiceError>> remove(Storage storage, std::uint32_t account_id) {
    auto job = [account_id](Connection& db) { return statements::favorites_remove(db, account_id); };
    auto result = co_await storage.run(std::move(job));
    co_return drop_count(std::move(result));
}

}  // namespace favorites
}  // namespace zendrift::storage

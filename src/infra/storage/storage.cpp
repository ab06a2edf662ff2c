#include "infra/storage/storage.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "infra/storage/migrations.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace zendrift::storage {
namespace {

// Passes a value through and turns an InfraError into the ServiceError that service callers
// expect. The void case needs its own branch because there is no value to move out.
template <class T>
std::expected<T, ServiceError> mapped(std::expected<T, InfraError> result) {
    if (!result) return std::unexpected(error::map_infra_error(std::move(result.error())));
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return std::move(*result);
    }
}

// For writes whose callers need only success or failure: a count of 0 is a success too.
std::expected<void, ServiceError> drop_count(std::expected<std::int64_t, InfraError> result) {
    if (!result) return std::unexpected(error::map_infra_error(std::move(result.error())));
    return {};
}

namespace fs = std::filesystem;

// journal_mode answers with a row; a failure to switch shows as another mode.
SqlResult<void> set_pragmas(Connection& connection) {
    auto journal = connection.prepare("PRAGMA journal_mode=WAL");
    if (!journal) return std::unexpected(std::move(journal.error()));
    auto row = journal->step();
    if (!row) return std::unexpected(std::move(row.error()));
    // An in-memory database, for example, answers "memory" and is refused here. The error carries
    // code 0, so it is not taken for damage and the file is not moved.
    if (!*row || journal->column_text(0) != "wal") {
        return std::unexpected(SqliteError{0, "journal mode WAL could not be set"});
    }
    return connection.execute("PRAGMA synchronous=NORMAL");
}

// Only a refusal that holds a SqliteError can mean damage; the other kinds, such as a newer
// schema, give a null pointer here and leave the file in place.
bool is_damaged(const migrations::Refusal& refusal) {
    const auto* sqlite = std::get_if<SqliteError>(&refusal);
    return sqlite != nullptr && sqlite->damaged_file();
}

// The connection opened, set up and migrated, or why not. A damaged file's
// connection closes without writing to it.
std::expected<Connection, migrations::Refusal> open_ready(const fs::path& file, int busy_timeout_ms) {
    auto connection = Connection::open(file, busy_timeout_ms);
    if (!connection) return std::unexpected(std::move(connection.error()));
    // Marks the connection before the return destroys it: closing is what would run the
    // checkpoint, so setting this afterwards would be too late.
    auto refused = [&connection](migrations::Refusal refusal) {
        if (is_damaged(refusal)) connection->skip_checkpoint_on_close();
        return std::unexpected(std::move(refusal));
    };
    if (auto set = set_pragmas(*connection); !set) return refused(std::move(set.error()));
    if (auto migrated = migrations::try_migrate(*connection); !migrated) return refused(std::move(migrated.error()));
    return std::move(*connection);
}

constexpr std::array<std::string_view, 2> COMPANION_SUFFIXES{"-wal", "-shm"};
// A bound only against a folder that answers "exists" to every name.
constexpr int MAX_DAMAGED_FILES = 1000;

// += appends to the name itself, where /= would add a path component: "app.db" with "-wal" gives
// "app.db-wal".
fs::path with_suffix(fs::path path, std::string_view suffix) {
    path += suffix;
    return path;
}

// For "app.db", number 0 gives "app.db.corrupt" and number 1 gives "app.db.corrupt.1". The
// companion suffix comes after that, as in "app.db.corrupt.1-wal", so SQLite can still pair the
// moved files.
fs::path damaged_path_for(const fs::path& file, int number) {
    return with_suffix(file, number == 0 ? std::string(".corrupt") : fmt::format(".corrupt.{}", number));
}

// lstat does not follow links, so a dangling symbolic link counts as taken. So does a name that
// cannot be examined, for instance for lack of permission; only a clear "no such file" makes it
// free.
bool name_taken(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

// Moves the file and its companions to the first number free for all three,
// companions first: a "-wal" left behind would be applied to the new file.
std::expected<fs::path, InfraError> move_damaged_file_aside(const fs::path& file) {
    for (int number = 0; number < MAX_DAMAGED_FILES; ++number) {
        const fs::path target = damaged_path_for(file, number);
        const auto companion_taken = [&](std::string_view suffix) { return name_taken(with_suffix(target, suffix)); };
        // All three names must be free under one number, or the set would be split over different
        // numbers.
        if (name_taken(target) || std::any_of(COMPANION_SUFFIXES.begin(), COMPANION_SUFFIXES.end(), companion_taken)) {
            continue;
        }
        for (const std::string_view suffix : COMPANION_SUFFIXES) {
            const fs::path companion = with_suffix(file, suffix);
            auto moved = platform::move_file_no_replace(companion, with_suffix(target, suffix));
            // A missing companion is normal, as SQLite usually removes both on a clean close.
            // Other failures stop here, before the main file has moved.
            if (!moved && moved.error() != std::errc::no_such_file_or_directory) {
                return std::unexpected(error::io_error(companion, moved.error()));
            }
        }
        // The main file must exist, so here a missing file is an error too. A target name taken
        // since the check also fails instead of being overwritten.
        if (auto moved = platform::move_file_no_replace(file, target); !moved) {
            return std::unexpected(error::io_error(file, moved.error()));
        }
        return target;
    }
    // Reached when numbers 0 to 999 are all taken.
    return std::unexpected(error::io_error(file, std::make_error_code(std::errc::file_exists)));
}

}  // namespace

// Neither migrates nor moves a damaged file aside: here damage is returned as an ordinary error.
// Storage::create does the migration.
std::expected<Connection, InfraError> open_database(const std::filesystem::path& file) {
    auto connection = Connection::open(file, BUSY_TIMEOUT_MS);
    if (!connection) return std::unexpected(connection.error().infra());
    if (auto set = set_pragmas(*connection); !set) return std::unexpected(set.error().infra());
    return std::move(*connection);
}

std::expected<Storage, InfraError> Storage::create(Connection connection, std::shared_ptr<runtime::Runtime> runtime) {
    // Runs without the lock, since nothing else can reach the connection until it is inside
    // Shared.
    if (auto migrated = migrations::migrate(connection); !migrated) return std::unexpected(migrated.error());
    return Storage(std::make_shared<Shared>(std::move(connection), std::move(runtime)));
}

std::expected<Storage, InfraError> Storage::open(const std::filesystem::path& file,
                                                 std::shared_ptr<runtime::Runtime> runtime, int busy_timeout_ms) {
    auto connection = open_ready(file, busy_timeout_ms);
    // By now the failed connection is closed, as open_ready destroyed it on return, so no open
    // handle of ours still uses the files about to be moved.
    if (!connection && is_damaged(connection.error())) {
        // Without this every start would stop here, and the only way out would
        // be deleting the file, favourites and all.
        auto moved = move_damaged_file_aside(file);
        if (!moved) return std::unexpected(std::move(moved.error()));
        // Taken before the second open_ready overwrites the error it is built from. The std::get
        // below cannot throw, because is_damaged has already found a SqliteError.
        const InfraError damaged = migrations::refusal_error(connection.error());
        log::error(LOG_TARGET, "damaged database moved aside",
                   {log::text("path", error::path_text(file)), log::text("moved_to", error::path_text(*moved)),
                    log::display("error", damaged.display()),
                    log::display("cause", std::get<SqliteError>(connection.error()).cause().message)});
        // One retry only: if the new file fails as well, damaged or not, its error is returned
        // below.
        connection = open_ready(file, busy_timeout_ms);
    }
    if (!connection) return std::unexpected(migrations::refusal_error(connection.error()));
    return Storage(std::make_shared<Shared>(std::move(*connection), std::move(runtime)));
}

namespace cache {

// Handle and key are taken by value because the coroutine may run after the caller's own objects
// are gone; references could dangle.
boost::asio::awaitable<std::expected<std::optional<CacheRow>, ServiceError>> get(Storage storage,
                                                                               std::string key) {
    auto job = [key = std::move(key)](Connection& db) { return statements::cache_get(db, key); };
    auto result = co_await storage.run(std::move(job));
    co_return mapped(std::move(result));
}

boost::asio::awaitable<std::expected<void, ServiceError>> put(Storage storage, std::string key,
                                                                std::string payload, std::int64_t stored_at) {
    // The job owns the key and payload, so it can finish on the pool thread even if the awaiting
    // task is aborted.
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
    // A count of deleted rows is never negative, so the cast keeps its value.
    co_return static_cast<std::uint64_t>(*result);
}

}  // namespace cache

namespace favorites {

boost::asio::awaitable<std::expected<std::vector<FavoriteRow>, ServiceError>> list(Storage storage) {
    auto job = [](Connection& db) { return statements::favorites_list(db); };
    auto result = co_await storage.run(std::move(job));
    co_return mapped(std::move(result));
}

// Adding an existing favourite also succeeds: the statement changes nothing and the count of 0 is
// dropped.
boost::asio::awaitable<std::expected<void, ServiceError>> add(Storage storage, std::uint32_t account_id,
                                                                std::int64_t added_at) {
    auto job = [account_id, added_at](Connection& db) { return statements::favorites_add(db, account_id, added_at); };
    auto result = co_await storage.run(std::move(job));
    co_return drop_count(std::move(result));
}

// Succeeds as well when the account was not a favourite.
boost::asio::awaitable<std::expected<void, ServiceError>> remove(Storage storage, std::uint32_t account_id) {
    auto job = [account_id](Connection& db) { return statements::favorites_remove(db, account_id); };
    auto result = co_await storage.run(std::move(job));
    co_return drop_count(std::move(result));
}

}  // namespace favorites
}  // namespace zendrift::storage

/*
 * Turns each operation on the cache and favourites tables into fixed SQL run on the caller's
 * connection. A function takes its statement from the connection's cache, binds by position, steps
 * it and returns at the first failure; the statement goes back to the cache when the local handle
 * leaves scope. Reads check the type and range of what SQLite hands back before building a row,
 * since a stored value need not match its column's declared type. Writes end in one shared helper
 * that reports how many rows changed.
 */
#include "infra/storage/statements.hpp"

#include "domain/text/unicode.hpp"

namespace zendrift::storage::statements {
namespace {

constexpr std::string_view cache_get_sql = "SELECT payload, stored_at FROM cache WHERE key = ?1";
// The conflict clause needs a primary key or unique index on key; without one SQLite refuses to
// prepare this. Storing an existing key overwrites both payload and time.
constexpr std::string_view cache_put_sql =
    "INSERT INTO cache (key, payload, stored_at) VALUES (?1, ?2, ?3)\n"
    "    ON CONFLICT (key) DO UPDATE SET payload = excluded.payload,\n"
    "    stored_at = excluded.stored_at";
// The comparison is strict: with a cutoff of 100, a row stored at 99 goes and one stored at 100
// stays.
constexpr std::string_view cache_delete_sql = "DELETE FROM cache WHERE stored_at < ?1";
// account_id breaks ties, so favourites added in the same moment keep a stable order.
constexpr std::string_view favorites_list_sql =
    "SELECT account_id, added_at FROM favorites\n"
    "    ORDER BY added_at, account_id";
// A repeated add leaves the first added_at in place, and with it the entry's position in the list.
constexpr std::string_view favorites_add_sql =
    "INSERT INTO favorites (account_id, added_at) VALUES (?1, ?2)\n"
    "    ON CONFLICT (account_id) DO NOTHING";
constexpr std::string_view favorites_remove_sql = "DELETE FROM favorites WHERE account_id = ?1";

// The count belongs to the connection, not the statement, so it must be read right after the run,
// before other SQL on the same connection replaces it.
SqlResult<std::int64_t> run_counting(Connection& db, Statement& statement) {
    if (auto done = statement.run(); !done) return std::unexpected(done.error());
    return db.changes();
}

}  // namespace

SqlResult<std::optional<CacheRow>> cache_get(Connection& db, std::string_view key) {
    auto statement = db.cached(cache_get_sql);
    if (!statement) return std::unexpected(statement.error());
    if (auto bound = statement->bind_text(1, key); !bound) return std::unexpected(bound.error());
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    // No row is a normal miss, an empty optional rather than an error.
    if (!*row) return std::optional<CacheRow>{};
    // Code 0 is no SQLite failure code, so a bad value in one row never counts as a damaged file.
    if (!statement->column_is_text(0)) return std::unexpected(SqliteError{0, "cache payload is not text"});
    if (!statement->column_is_integer(1)) return std::unexpected(SqliteError{0, "cache stored_at is not an integer"});
    // The payload is copied into a string of its own here, because the statement is reset on
    // return.
    CacheRow result{statement->column_text(0), statement->column_int64(1)};
    if (!text::is_valid_utf8(result.payload)) return std::unexpected(SqliteError{0, "cache payload is not UTF-8"});
    return std::optional<CacheRow>{std::move(result)};
}

SqlResult<std::int64_t> cache_put(Connection& db, std::string_view key, std::string_view payload,
                                  std::int64_t stored_at) {
    auto statement = db.cached(cache_put_sql);
    if (!statement) return std::unexpected(statement.error());
    if (auto b = statement->bind_text(1, key); !b) return std::unexpected(b.error());
    if (auto b = statement->bind_text(2, payload); !b) return std::unexpected(b.error());
    if (auto b = statement->bind_int64(3, stored_at); !b) return std::unexpected(b.error());
    return run_counting(db, *statement);
}

SqlResult<std::int64_t> cache_delete_older_than(Connection& db, std::int64_t cutoff) {
    auto statement = db.cached(cache_delete_sql);
    if (!statement) return std::unexpected(statement.error());
    if (auto b = statement->bind_int64(1, cutoff); !b) return std::unexpected(b.error());
    return run_counting(db, *statement);
}

SqlResult<std::vector<FavoriteRow>> favorites_list(Connection& db) {
    auto statement = db.cached(favorites_list_sql);
    if (!statement) return std::unexpected(statement.error());
    std::vector<FavoriteRow> rows;
    for (;;) {
        auto row = statement->step();
        if (!row) return std::unexpected(row.error());
        // The rows are handed out only once the statement is done; an error on a later row
        // discards those already gathered.
        if (!*row) return rows;
        if (!statement->column_is_integer(0) || !statement->column_is_integer(1)) {
            return std::unexpected(SqliteError{0, "favorite row holds a value that is not an integer"});
        }
        const std::int64_t account = statement->column_int64(0);
        // Checked before the cast, which would wrap: -1 would become account 4294967295, and
        // 4294967296 would become account 0. 4294967295 itself is accepted.
        if (account < 0 || account > 0xFFFFFFFFll) {
            return std::unexpected(SqliteError{0, "favorite account " + std::to_string(account) + " is out of range"});
        }
        rows.push_back(FavoriteRow{static_cast<std::uint32_t>(account), statement->column_int64(1)});
    }
}

SqlResult<std::int64_t> favorites_add(Connection& db, std::uint32_t account_id, std::int64_t added_at) {
    auto statement = db.cached(favorites_add_sql);
    if (!statement) return std::unexpected(statement.error());
    if (auto b = statement->bind_int64(1, account_id); !b) return std::unexpected(b.error());
    if (auto b = statement->bind_int64(2, added_at); !b) return std::unexpected(b.error());
    return run_counting(db, *statement);
}

// Removing an account that is not a favourite succeeds with a count of 0.
SqlResult<std::int64_t> favorites_remove(Connection& db, std::uint32_t account_id) {
    auto statement = db.cached(favorites_remove_sql);
    if (!statement) return std::unexpected(statement.error());
    if (auto b = statement->bind_int64(1, account_id); !b) return std::unexpected(b.error());
    return run_counting(db, *statement);
}

}  // namespace zendrift::storage::statements

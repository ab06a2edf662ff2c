/*
 * Upgrades the schema by reading SQLite's user_version and running each later script in turn.
 * try_migrate drives the loop, and apply_step commits a script together with its version number,
 * so after a failed step the earlier ones stay applied and the next run resumes from there.
 * migrate does the same work but flattens the refusal into an InfraError.
 */
#include "infra/storage/migrations.hpp"

#include <string>
#include <utility>

#include "platform/log.hpp"

namespace zendrift::storage::migrations {
namespace {

SqlResult<std::int64_t> read_user_version(Connection& connection) {
    auto statement = connection.prepare("PRAGMA user_version");
    if (!statement) return std::unexpected(statement.error());
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return std::unexpected(SqliteError{0, "user_version returned no row"});
    return statement->column_int64(0);
}

SqlResult<void> apply_step(Connection& connection, std::string_view script, std::uint32_t version) {
    if (auto begin = connection.execute("BEGIN DEFERRED"); !begin) return begin;
    auto body = connection.execute(script);
    if (body) body = connection.execute("PRAGMA user_version = " + std::to_string(version));
    if (!body) {
        (void)connection.execute("ROLLBACK");
        return body;
    }
    if (auto commit = connection.execute("COMMIT"); !commit) {
        // A COMMIT refused as busy leaves the transaction open, while some other failures have
        // already rolled it back; only the first case needs a ROLLBACK.
        if (connection.in_transaction()) (void)connection.execute("ROLLBACK");
        return commit;
    }
    return {};
}

}  // namespace

std::expected<void, Refusal> try_migrate(Connection& connection) {
    auto version = read_user_version(connection);
    if (!version) return std::unexpected(std::move(version.error()));
    if (*version < 0) return std::unexpected(SqliteError{0, "negative user_version " + std::to_string(*version)});
    if (*version > static_cast<std::int64_t>(SUPPORTED_VERSION)) {
        return std::unexpected(InfraError::SchemaTooRecent{static_cast<std::uint32_t>(*version), SUPPORTED_VERSION});
    }
    // Versions count from 1 and the array from 0: a new database at version 0 runs MIGRATIONS[0]
    // as step 1, and one already at SUPPORTED_VERSION skips the loop.
    for (auto step = static_cast<std::uint32_t>(*version) + 1; step <= SUPPORTED_VERSION; ++step) {
        if (auto applied = apply_step(connection, MIGRATIONS[step - 1], step); !applied) {
            return std::unexpected(std::move(applied.error()));
        }
        log::info("zendrift_infra::storage::migrations", "database schema migrated", {log::number("version", step)});
    }
    return {};
}

InfraError refusal_error(const Refusal& refusal) {
    if (const auto* too_recent = std::get_if<InfraError::SchemaTooRecent>(&refusal)) return *too_recent;
    return std::get<SqliteError>(refusal).infra();
}

std::expected<void, InfraError> migrate(Connection& connection) {
    auto migrated = try_migrate(connection);
    if (!migrated) return std::unexpected(refusal_error(migrated.error()));
    return {};
}

}  // namespace zendrift::storage::migrations

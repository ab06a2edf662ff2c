#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string_view>
#include <variant>

#include "infra/error.hpp"
#include "infra/storage/sqlite.hpp"

namespace zendrift::storage::migrations {

// One SQL script per schema version, applied in order; user_version holds the
// number of the last one applied.
inline constexpr std::array<std::string_view, 1> MIGRATIONS{
    "-- Values that can be fetched again, with the time they were stored at.\n"
    "CREATE TABLE cache (\n"
    "    key       TEXT    NOT NULL PRIMARY KEY,\n"
    "    payload   TEXT    NOT NULL,\n"
    "    stored_at INTEGER NOT NULL\n"
    ");\n"
    "\n"
    "-- Purging old entries scans by age.\n"
    "CREATE INDEX cache_by_age ON cache (stored_at);\n"
    "\n"
    "-- The players the user follows.\n"
    "CREATE TABLE favorites (\n"
    "    account_id INTEGER NOT NULL PRIMARY KEY,\n"
    "    added_at   INTEGER NOT NULL\n"
    ");\n",
};

inline constexpr std::uint32_t SUPPORTED_VERSION = MIGRATIONS.size();

// Brings the database to SUPPORTED_VERSION, one transaction per step. A file
// written by a newer build is left untouched.
std::expected<void, InfraError> migrate(Connection& connection);

// What migrate refuses, with the SQLite failure kept whole so that the opener
// can tell a damaged file from a busy one.
using Refusal = std::variant<InfraError::SchemaTooRecent, SqliteError>;
std::expected<void, Refusal> try_migrate(Connection& connection);
// The error migrate returns for it.
InfraError refusal_error(const Refusal& refusal);

}  // namespace zendrift::storage::migrations

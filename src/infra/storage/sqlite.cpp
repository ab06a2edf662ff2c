/*
 * Wraps the SQLite C API in owning types that report failures as SqliteError values. Connection
 * opens the database, runs scripts and hands out Statements, which bind values, step and read
 * columns. A Statement from prepare() owns its sqlite3_stmt and finalizes it; one from cached()
 * borrows it from the handle's map and gives it back by clearing in_use. The connection is opened
 * with SQLITE_OPEN_NOMUTEX, so it and its statements must not be used by two threads at once.
 */
#include "infra/storage/sqlite.hpp"

#include <sqlite3.h>

namespace zendrift::storage {

ErrorCause SqliteError::cause() const {
    return ErrorCause{"Sqlite", message + " (code " + std::to_string(code) + ")"};
}

// Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xFF is 11, SQLITE_CORRUPT.
bool SqliteError::damaged_file() const {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Connection::Handle::~Handle() {
    for (auto& [sql, cached] : statements) sqlite3_finalize(cached.stmt);
    statements.clear();
    // Unlike sqlite3_close, the v2 call accepts statements that are still open: the database is
    // released once the last of them is finalized.
    sqlite3_close_v2(db);
}

void Statement::Release::operator()(sqlite3_stmt* stmt) const {
    // No flag means the statement is owned and ends here; otherwise it returns to the cache, ready
    // for its next user.
    if (in_use == nullptr) {
        sqlite3_finalize(stmt);
        return;
    }
    // reset repeats the last step's error, which the step already reported.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    *in_use = false;
}

SqlResult<Connection> Connection::open(const std::filesystem::path& file, int busy_timeout_ms) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails, so it is wrapped before rc is
    // checked and gets closed on every path.
    Connection connection(db);
    if (rc != SQLITE_OK) {
        // The message belongs to the database handle and must be copied before `connection` closes
        // it.
        SqliteError error{rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
        return std::unexpected(std::move(error));
    }
    sqlite3_extended_result_codes(db, 1);
    if (const int busy = sqlite3_busy_timeout(db, busy_timeout_ms); busy != SQLITE_OK) {
        return std::unexpected(connection.last_error(busy));
    }
    return connection;
}

SqliteError Connection::last_error(int code) const {
    return SqliteError{code, handle_->db ? sqlite3_errmsg(handle_->db) : sqlite3_errstr(code)};
}

SqlResult<void> Connection::execute(std::string_view sql) {
    // sqlite3_exec needs a terminating zero, which a string_view does not guarantee.
    const std::string text(sql);
    char* message = nullptr;
    const int rc = sqlite3_exec(handle_->db, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        SqliteError error{rc, message ? message : sqlite3_errstr(rc)};
        sqlite3_free(message);
        return std::unexpected(std::move(error));
    }
    return {};
}

SqlResult<Statement> Connection::prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    // Compiles only the first statement in `sql`; scripts with several go through execute().
    const int rc = sqlite3_prepare_v2(handle_->db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    Statement statement(handle_->db, stmt);
    if (rc != SQLITE_OK) return std::unexpected(last_error(rc));
    return statement;
}

SqlResult<Statement> Connection::cached(std::string_view sql) {
    auto found = handle_->statements.find(sql);
    if (found == handle_->statements.end()) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v3(handle_->db, sql.data(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return std::unexpected(last_error(rc));
        }
        found = handle_->statements.emplace(std::string(sql), CachedStatement{stmt, false}).first;
    } else if (found->second.in_use) {
        // A statement has a single cursor and one set of bindings, so a nested use of the same SQL
        // gets its own uncached statement.
        return prepare(sql);
    }
    found->second.in_use = true;
    // The Statement keeps a pointer to this flag, so the map entry must stay in place while it is
    // borrowed.
    return Statement(handle_->db, found->second.stmt, &found->second.in_use);
}

std::int64_t Connection::changes() const { return sqlite3_changes64(handle_->db); }

void Connection::skip_checkpoint_on_close() {
    sqlite3_db_config(handle_->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool Connection::in_transaction() const { return sqlite3_get_autocommit(handle_->db) == 0; }

SqliteError Statement::error(int code) const { return SqliteError{code, sqlite3_errmsg(db_)}; }

SqlResult<void> Statement::bind_text(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before
    // step().
    const int rc = sqlite3_bind_text64(stmt_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) return std::unexpected(error(rc));
    return {};
}

SqlResult<void> Statement::bind_int64(int index, std::int64_t value) {
    const int rc = sqlite3_bind_int64(stmt_.get(), index, value);
    if (rc != SQLITE_OK) return std::unexpected(error(rc));
    return {};
}

SqlResult<bool> Statement::step() {
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    return std::unexpected(error(rc));
}

SqlResult<void> Statement::run() {
    // Steps to completion and discards rows, so statements that return some still finish.
    for (;;) {
        auto row = step();
        if (!row) return std::unexpected(row.error());
        if (!*row) return {};
    }
}

bool Statement::column_is_integer(int column) const {
    return sqlite3_column_type(stmt_.get(), column) == SQLITE_INTEGER;
}

bool Statement::column_is_text(int column) const { return sqlite3_column_type(stmt_.get(), column) == SQLITE_TEXT; }

std::int64_t Statement::column_int64(int column) const { return sqlite3_column_int64(stmt_.get(), column); }

std::string Statement::column_text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
    // The size is read after sqlite3_column_text, which may convert the value to UTF-8 and change
    // its length. SQL NULL gives a null pointer and so an empty string.
    const int size = sqlite3_column_bytes(stmt_.get(), column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace zendrift::storage

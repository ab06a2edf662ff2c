#pragma once
// A small RAII layer over the SQLite C API: one connection, statements that
// are finalised on every path, parameters bound by position only.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "infra/error.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace zendrift::storage {

// A failed SQLite call: its result code and message, as the cause of `Database`.
struct SqliteError {
    int code = 0;
    std::string message;

    ErrorCause cause() const;
    InfraError infra() const { return InfraError::Database{cause()}; }
    // SQLite found the file corrupt or not a database at all: SQLITE_CORRUPT
    // or SQLITE_NOTADB, whatever the extended code. Never a busy or locked file.
    bool damaged_file() const;
};

template <class T>
using SqlResult = std::expected<T, SqliteError>;

class Statement;

class Connection {
public:
    // Read-write, created when missing, without SQLite's own serialisation
    // (the owner serialises every use), with the busy time-out given.
    static SqlResult<Connection> open(const std::filesystem::path& file, int busy_timeout_ms);

    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&&) noexcept = default;
    ~Connection() = default;

    // Runs one or more statements that take no parameters (fixed SQL only).
    SqlResult<void> execute(std::string_view sql);
    SqlResult<Statement> prepare(std::string_view sql);
    // Rows changed by the last statement.
    std::int64_t changes() const;
    bool in_transaction() const;
    // Closing then leaves the file and its "-wal" as they are: no checkpoint
    // writes into a damaged file, and its WAL content stays with it.
    void skip_checkpoint_on_close();
    sqlite3* handle() const { return db_.get(); }

private:
    struct Close {
        void operator()(sqlite3* db) const;
    };
    explicit Connection(sqlite3* db) : db_(db) {}
    SqliteError last_error(int code) const;

    std::unique_ptr<sqlite3, Close> db_;
    friend class Statement;
};

class Statement {
public:
    Statement(Statement&&) noexcept = default;
    Statement& operator=(Statement&&) noexcept = default;

    SqlResult<void> bind_text(int index, std::string_view text);
    SqlResult<void> bind_int64(int index, std::int64_t value);
    // True while a row is available; false once the statement is done.
    SqlResult<bool> step();
    // Steps to the end.
    SqlResult<void> run();

    bool column_is_integer(int column) const;
    bool column_is_text(int column) const;
    std::int64_t column_int64(int column) const;
    std::string column_text(int column) const;

private:
    struct Finalize {
        void operator()(sqlite3_stmt* stmt) const;
    };
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    SqliteError error(int code) const;

    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
    friend class Connection;
};

}  // namespace zendrift::storage

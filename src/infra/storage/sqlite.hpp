#pragma once
// A small RAII layer over the SQLite C API: one connection, statements that
// are finalised (or, when cached, reset) on every path, parameters bound by
// position only. A statement must not outlive its connection.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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
    // A statement of its own, finalised when it goes: for SQL run once.
    SqlResult<Statement> prepare(std::string_view sql);
    // The statement of this text prepared on its first use and kept until the
    // connection closes; when the returned one goes it is reset and its
    // bindings cleared, ready for the next use. While one is out, the same
    // text gets a statement of its own.
    SqlResult<Statement> cached(std::string_view sql);
    // Rows changed by the last statement.
    std::int64_t changes() const;
    bool in_transaction() const;
    // Closing then leaves the file and its "-wal" as they are: no checkpoint
    // writes into a damaged file, and its WAL content stays with it.
    void skip_checkpoint_on_close();
    sqlite3* handle() const { return handle_->db; }

private:
    struct CachedStatement {
        sqlite3_stmt* stmt = nullptr;
        bool in_use = false;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // The cached statements are finalised before the connection closes.
    struct Handle {
        explicit Handle(sqlite3* connection) : db(connection) {}
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;
        ~Handle();
        sqlite3* db;
        // Nodes stay put, so a statement out on loan may point at its entry.
        std::unordered_map<std::string, CachedStatement, TextHash, std::equal_to<>> statements;
    };
    explicit Connection(sqlite3* db) : handle_(std::make_unique<Handle>(db)) {}
    SqliteError last_error(int code) const;

    std::unique_ptr<Handle> handle_;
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
    // Finalises a statement of its own; resets and hands back a cached one.
    struct Release {
        bool* in_use = nullptr;
        void operator()(sqlite3_stmt* stmt) const;
    };
    Statement(sqlite3* db, sqlite3_stmt* stmt, bool* in_use = nullptr) : db_(db), stmt_(stmt, Release{in_use}) {}
    SqliteError error(int code) const;

    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Release> stmt_;
    friend class Connection;
};

}  // namespace zendrift::storage

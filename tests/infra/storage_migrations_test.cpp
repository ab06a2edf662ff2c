#include "infra/storage/migrations.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "domain/cache_json.hpp"
#include "infra/storage/sqlite.hpp"
#include "infra/storage/statements.hpp"
#include "infra/storage/storage.hpp"
#include "infra/support/database_fixture.hpp"
#include "platform/log.hpp"
#include "support/runtime_support.hpp"

namespace zendrift::storage {
namespace {

namespace fs = std::filesystem;

// The folder name joins the process id and the test name, so tests running side by side in
// separate processes do not meet in one file.
class DatabaseFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("zendrift-db-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a folder of the same name, and a database
        // in it would no longer count as new.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path file() const { return folder_ / "zendrift.sqlite"; }

    // Opens without migrating, which leaves that call to the test. The second argument is the busy
    // time-out.
    Connection open() {
        auto connection = Connection::open(file(), 5000);
        EXPECT_TRUE(connection) << connection.error().message;
        return std::move(*connection);
    }

    static std::int64_t user_version(Connection& db) {
        auto statement = db.prepare("PRAGMA user_version").value();
        EXPECT_TRUE(statement.step().value());
        return statement.column_int64(0);
    }

    // Indexes that SQLite creates by itself, such as the one behind the TEXT primary key of cache,
    // have a null sql and are left out. Ordering by name makes the result comparable as a list:
    // cache, cache_by_age, favorites.
    static std::vector<std::string> schema(Connection& db) {
        auto statement = db.prepare("SELECT type || ' ' || name || ': ' || sql FROM sqlite_schema "
                                    "WHERE sql IS NOT NULL ORDER BY name")
                             .value();
        std::vector<std::string> rows;
        while (statement.step().value()) rows.push_back(statement.column_text(0));
        return rows;
    }

    fs::path folder_;
};

// SQLite keeps the text of a CREATE statement as written, so a change of spacing inside the
// migration fails this comparison as much as a changed column does.
TEST_F(DatabaseFile, NewFileGetsTheWholeSchemaInOneStep) {
    log::Capture capture;
    auto db = open();
    ASSERT_TRUE(migrations::migrate(db));
    EXPECT_EQ(user_version(db), 1);
    EXPECT_EQ(schema(db), (std::vector<std::string>{
                              "table cache: CREATE TABLE cache (\n"
                              "    key       TEXT    NOT NULL PRIMARY KEY,\n"
                              "    payload   TEXT    NOT NULL,\n"
                              "    stored_at INTEGER NOT NULL\n"
                              ")",
                              "index cache_by_age: CREATE INDEX cache_by_age ON cache (stored_at)",
                              "table favorites: CREATE TABLE favorites (\n"
                              "    account_id INTEGER NOT NULL PRIMARY KEY,\n"
                              "    added_at   INTEGER NOT NULL\n"
                              ")",
                          }));
    // One event stands for one applied step. The size is asserted first because the following
    // lines index into the list.
    ASSERT_EQ(capture.events().size(), 1u);
    EXPECT_EQ(capture.events()[0].target, "zendrift_infra::storage::migrations");
    EXPECT_EQ(capture.events()[0].message, "database schema migrated");
    ASSERT_NE(capture.events()[0].field("version"), nullptr);
    EXPECT_EQ(capture.events()[0].field("version")->value, "1");
    // Pins the length of the first step as well, which also notices a change outside the CREATE
    // statements, where sqlite_schema keeps nothing.
    EXPECT_EQ(migrations::MIGRATIONS[0].size(), 428u);
}

TEST_F(DatabaseFile, ReopeningACurrentFileChangesNothing) {
    {
        auto db = open();
        ASSERT_TRUE(migrations::migrate(db));
        ASSERT_TRUE(statements::cache_put(db, "k", "v", 1));
    }
    // Capturing starts after the first connection has closed, so the event of the initial
    // migration is not in it and an empty list means the second migrate applied nothing.
    log::Capture capture;
    auto db = open();
    ASSERT_TRUE(migrations::migrate(db));
    EXPECT_TRUE(capture.events().empty());
    EXPECT_EQ(statements::cache_get(db, "k").value(), (CacheRow{"v", 1}));
}

// Each case puts the file into a state that migrate must refuse. Version 2 lies above the
// supported 1 and gets its own error, while -3 and the clash with an existing cache table end as
// plain database errors. In the clash the version must still be 0, so a failed step may not leave
// its number behind.
TEST_F(DatabaseFile, RefusedFilesAreLeftUntouched) {
    struct Case {
        const char* name;
        const char* prepare;
        bool too_recent;
        std::int64_t version_after;
    };
    const Case cases[] = {
        {"newer build", "PRAGMA user_version = 2", true, 2},
        {"negative version", "PRAGMA user_version = -3", false, -3},
        {"table already there", "CREATE TABLE cache (x)", false, 0},
    };
    for (const auto& c : cases) {
        // The connection of the previous round is gone by now, so the file can be removed and the
        // next case does not inherit its version or tables.
        fs::remove(file());
        {
            auto fresh = open();
            ASSERT_TRUE(fresh.execute(c.prepare));
        }
        auto db = open();
        // Read after the preparation and before migrate, so the comparison at the end also covers
        // the lone cache table of the third case.
        const auto before = schema(db);
        const auto result = migrations::migrate(db);
        ASSERT_FALSE(result) << c.name;
        if (c.too_recent) {
            const auto* too_recent = result.error().get_if<InfraError::SchemaTooRecent>();
            ASSERT_NE(too_recent, nullptr) << c.name;
            EXPECT_EQ(too_recent->found, 2u);
            EXPECT_EQ(too_recent->supported, 1u);
            EXPECT_EQ(result.error().display(), "the database has schema version 2 but this build only knows up to 1");
        } else {
            EXPECT_TRUE(result.error().is<InfraError::Database>()) << c.name;
        }
        EXPECT_EQ(user_version(db), c.version_after) << c.name;
        // A refusal has to end its own transaction too, or the connection would go on holding its
        // locks.
        EXPECT_FALSE(db.in_transaction()) << c.name;
        EXPECT_EQ(schema(db), before) << c.name;
    }
}

TEST_F(DatabaseFile, AFileThatIsNoDatabaseFailsAsDatabaseError) {
    std::ofstream(file()) << "this is not a database, only some text that is long enough";
    auto db = Connection::open(file(), 5000);
    ASSERT_TRUE(db);  // SQLite reads the header lazily
    const auto result = migrations::migrate(*db);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is<InfraError::Database>());
    // The display text is general and does not carry SQLite's own message.
    EXPECT_EQ(result.error().display(), "database operation failed");
}

// The file the first schema wrote, with a cached player and a favourite. Once
// MIGRATIONS has a step 2, opening it runs the steps after version 1 (each
// logged once) and the rows must come through them.
TEST_F(DatabaseFile, AFileOfTheFirstSchemaOpensWithItsRowsAndMigratesFromThere) {
    namespace fixture = testing_support::schema_1;
    // Works on a copy, because opening may migrate the file and the fixture has to stay at its old
    // version.
    fs::copy_file(fs::path(ZENDRIFT_FIXTURES_DIR) / fixture::FILE_NAME, file());
    {
        // This connection closes with its block, before the store opens the same file.
        auto db = open();
        EXPECT_EQ(user_version(db), fixture::VERSION);
    }

    auto runtime = testing_support::make_runtime();
    ASSERT_TRUE(runtime);
    log::Capture capture;
    {
        auto storage = Storage::open(file(), runtime);
        ASSERT_TRUE(storage) << storage.error().debug();

        std::vector<std::string> migrated;
        for (const auto& event : capture.events()) {
            if (event.message != "database schema migrated") continue;
            const auto* version = event.field("version");
            migrated.push_back(version != nullptr ? version->value : "no version");
        }
        // Computed from the constants, so the test needs no change when a step is added. With both
        // versions at 1 the list is empty, and with a supported version of 3 it would be "2", "3".
        std::vector<std::string> steps_after_the_fixture;
        for (auto step = fixture::VERSION + 1; step <= migrations::SUPPORTED_VERSION; ++step) {
            steps_after_the_fixture.push_back(std::to_string(step));
        }
        EXPECT_EQ(migrated, steps_after_the_fixture);

        const auto row = runtime::block_on(*runtime, cache::get(*storage, std::string(fixture::CACHE_KEY)));
        // Two checks in one: the read succeeded, and it found a row.
        ASSERT_TRUE(row && *row);
        EXPECT_EQ((*row)->stored_at, fixture::STORED_AT);
        EXPECT_EQ(domain::read_json<domain::PlayerSnapshot>((*row)->payload).value(), fixture::cached_snapshot());
        EXPECT_EQ(runtime::block_on(*runtime, favorites::list(*storage)).value(),
                  (std::vector<FavoriteRow>{{fixture::FAVORITE, fixture::ADDED_AT}}));
    }
    // The store has already gone with its block, and the version is then read by a new connection
    // from the file itself.
    runtime->shutdown();
    auto db = open();
    EXPECT_EQ(user_version(db), migrations::SUPPORTED_VERSION);
}

// Adds a migrated connection to the folder. A failed migration in SetUp is fatal, so the test body
// does not run without its tables.
class Tables : public DatabaseFile {
protected:
    void SetUp() override {
        DatabaseFile::SetUp();
        db_.emplace(open());
        ASSERT_TRUE(migrations::migrate(*db_));
    }
    void TearDown() override {
        // The connection has to close before the base class deletes the folder that holds its
        // file.
        db_.reset();
        DatabaseFile::TearDown();
    }
    Connection& db() { return *db_; }
    std::optional<Connection> db_;
};

// The second put carries the earlier time, 100 after 500, and still wins: the last write counts,
// not the newest time. The row count shows that it replaced the row and did not add one. A key
// that is absent reads as nullopt, not as an error.
TEST_F(Tables, CacheUpsertReplacesBothValuesWhateverTheTimes) {
    EXPECT_EQ(statements::cache_get(db(), "player/1").value(), std::nullopt);
    ASSERT_TRUE(statements::cache_put(db(), "player/1", R"({"a":1})", 500));
    EXPECT_EQ(statements::cache_get(db(), "player/1").value(), (CacheRow{R"({"a":1})", 500}));
    ASSERT_TRUE(statements::cache_put(db(), "player/1", "second", 100));
    EXPECT_EQ(statements::cache_get(db(), "player/1").value(), (CacheRow{"second", 100}));
    auto count = db().prepare("SELECT count(*) FROM cache").value();
    ASSERT_TRUE(count.step().value());
    EXPECT_EQ(count.column_int64(0), 1);
}

// Pasted into the SQL text, this key would close the literal and drop the table. Reading the row
// back unchanged shows that both values travel as data.
TEST_F(Tables, KeysAndPayloadsAreDataNeverSql) {
    const std::string key = "x'); DROP TABLE cache; --";
    const std::string payload = "it's \"quoted\" ; DELETE FROM favorites";
    ASSERT_TRUE(statements::cache_put(db(), key, payload, 1));
    EXPECT_EQ(statements::cache_get(db(), key).value(), (CacheRow{payload, 1}));
}

// The comparison is strict: with a cutoff of 1000 the row at 999 goes and the one at 1000 stays.
// The result is the number of rows deleted, 0 on an empty table.
TEST_F(Tables, PurgeKeepsRowsStoredExactlyAtTheCutoff) {
    EXPECT_EQ(statements::cache_delete_older_than(db(), 1000).value(), 0);
    ASSERT_TRUE(statements::cache_put(db(), "at", "a", 1000));
    ASSERT_TRUE(statements::cache_put(db(), "before", "b", 999));
    ASSERT_TRUE(statements::cache_put(db(), "after", "c", 5000));
    EXPECT_EQ(statements::cache_delete_older_than(db(), 1000).value(), 1);
    EXPECT_TRUE(statements::cache_get(db(), "at").value());
    EXPECT_FALSE(statements::cache_get(db(), "before").value());
    EXPECT_TRUE(statements::cache_get(db(), "after").value());
}

TEST_F(Tables, UnreadableCacheRowsFail) {
    // SQLite stores a value of another type than the column declares when it cannot convert it, so
    // the blob stays a blob and 'soon' stays text in an INTEGER column. In x'c328' the first byte
    // calls for a continuation byte that 28 is not, which makes it invalid UTF-8.
    ASSERT_TRUE(db().execute("INSERT INTO cache VALUES ('blob', x'00ff', 1)"));
    ASSERT_TRUE(db().execute("INSERT INTO cache VALUES ('bad-utf8', CAST(x'c328' AS TEXT), 1)"));
    ASSERT_TRUE(db().execute("INSERT INTO cache VALUES ('text-time', 'p', 'soon')"));
    for (const char* key : {"blob", "bad-utf8", "text-time"}) {
        EXPECT_FALSE(statements::cache_get(db(), key)) << key;
    }
}

// The list is ordered by time and then by account: 5 and 9 share time 10, so 5 comes first
// although it was added later. Adding 7 again changes no row and keeps time 30, not 99. Removing
// an unknown account yields 0 and is no error.
TEST_F(Tables, FavoritesListInFollowOrderAndIgnoreRepeats) {
    EXPECT_TRUE(statements::favorites_list(db()).value().empty());
    ASSERT_TRUE(statements::favorites_add(db(), 7, 30));
    ASSERT_TRUE(statements::favorites_add(db(), 9, 10));
    ASSERT_TRUE(statements::favorites_add(db(), 5, 10));
    EXPECT_EQ(statements::favorites_add(db(), 7, 99).value(), 0);
    EXPECT_EQ(statements::favorites_list(db()).value(),
              (std::vector<FavoriteRow>{{5, 10}, {9, 10}, {7, 30}}));
    EXPECT_EQ(statements::favorites_remove(db(), 12345).value(), 0);
    ASSERT_TRUE(statements::favorites_remove(db(), 9));
    EXPECT_EQ(statements::favorites_list(db()).value(), (std::vector<FavoriteRow>{{5, 10}, {7, 30}}));
    // The largest 32-bit account must come back whole from SQLite's 64-bit integer. Its time of 1
    // puts it at the front.
    ASSERT_TRUE(statements::favorites_add(db(), 4294967295u, 1));
    EXPECT_EQ(statements::favorites_list(db()).value().front(), (FavoriteRow{4294967295u, 1}));
}

// 4294967296 is one above the 32-bit range and would turn into account 0 if it were cut down. The
// list fails as a whole and does not drop the row, so the valid account 1 is not returned either.
TEST_F(Tables, AFavoriteOutsideTheAccountRangeFailsTheWholeList) {
    ASSERT_TRUE(statements::favorites_add(db(), 1, 1));
    ASSERT_TRUE(db().execute("INSERT INTO favorites VALUES (4294967296, 2)"));
    EXPECT_FALSE(statements::favorites_list(db()));
}

}  // namespace
}  // namespace zendrift::storage

/*
 * Checks the Storage handle, which runs database jobs on a runtime's blocking threads, and the way
 * a database file is opened. The fixture owns a folder, a runtime and at most one store, and run
 * blocks the test thread until a task has finished. The first tests cover tasks that outlive their
 * handle, aborted tasks, concurrent callers and the reuse of prepared statements. The later ones
 * cover opening: a damaged file is moved aside and replaced by a new database, while a newer,
 * locked or otherwise unopenable one is refused and left in place.
 */
#include "infra/storage/storage.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <filesystem>
#include <fstream>
#include <thread>

#include "infra/runtime/sleep.hpp"
#include "infra/storage/migrations.hpp"
#include "platform/log.hpp"
#include "platform/support/temp_folder.hpp"
#include "support/runtime_support.hpp"

namespace zendrift::storage {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::make_runtime;

// The file helpers work in case_folder_, which is the test's own folder until start_case moves it
// to a subfolder. Everything lies below folder_, so removing that one cleans up all cases.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("zendrift-storage-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        case_folder_ = folder_;
        runtime_ = make_runtime();
        ASSERT_TRUE(runtime_);
    }
    // The order matters: the store goes before the runtime that runs its jobs, and the folder goes
    // last, when neither of them needs the file any more.
    void TearDown() override {
        storage_.reset();
        runtime_->shutdown();
        runtime_.reset();
        fs::remove_all(folder_);
    }

    fs::path file() const { return case_folder_ / "zendrift.sqlite"; }
    // Appends to the whole file name, as SQLite does for its companions: "-wal" gives
    // "zendrift.sqlite-wal" and ".corrupt" gives "zendrift.sqlite.corrupt".
    fs::path beside(const std::string& suffix) const { return case_folder_ / ("zendrift.sqlite" + suffix); }

    // A folder of its own per case: a connection of the case before may still
    // be closing, and its close removes the "-wal" and "-shm" of its name.
    void start_case(std::size_t number) {
        case_folder_ = folder_ / ("case-" + std::to_string(number));
        fs::create_directories(case_folder_);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(case_folder_)) {
            found.push_back(entry.path().filename().string());
        }
        // A directory is listed in no particular order, so the names are sorted to let two
        // listings be compared.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Opens in two steps, first the connection and then the store that takes it over and migrates
    // it. The returned reference points into storage_, so it ends with TearDown or the next call.
    Storage& open() {
        auto connection = open_database(file());
        EXPECT_TRUE(connection) << (connection ? "" : connection.error().display());
        auto storage = Storage::create(std::move(*connection), runtime_);
        EXPECT_TRUE(storage) << (storage ? "" : storage.error().display());
        storage_.emplace(std::move(*storage));
        return *storage_;
    }

    // The task does nothing until it is handed to the runtime here. The calling thread then waits
    // for its result, so this must not be called from a task on the same runtime.
    template <class T>
    T run(boost::asio::awaitable<T> task) {
        return runtime::block_on(*runtime_, std::move(task));
    }

    fs::path folder_;
    fs::path case_folder_;
    std::shared_ptr<runtime::Runtime> runtime_;
    std::optional<Storage> storage_;
};

TEST_F(StorageTest, OpensInWalModeAndServesBothTables) {
    Storage& storage = open();
    EXPECT_TRUE(fs::exists(folder_ / "zendrift.sqlite-wal"));
    EXPECT_EQ(run(cache::get(storage, "missing")).value(), std::nullopt);
    ASSERT_TRUE(run(cache::put(storage, "k", "payload", 42)));
    EXPECT_EQ(run(cache::get(storage, "k")).value(), (CacheRow{"payload", 42}));
    // The row was stored at 42, just below the cutoff of 43, so it is the one row deleted.
    EXPECT_EQ(run(cache::delete_older_than(storage, 43)).value(), 1u);
    ASSERT_TRUE(run(favorites::add(storage, 7, 1)));
    ASSERT_TRUE(run(favorites::add(storage, 7, 2)));
    // The repeated add succeeds without effect, so the favourite keeps time 1.
    EXPECT_EQ(run(favorites::list(storage)).value(), (std::vector<FavoriteRow>{{7, 1}}));
    ASSERT_TRUE(run(favorites::remove(storage, 7)));
    EXPECT_TRUE(run(favorites::list(storage)).value().empty());
}

// Both tasks are made from a copy that is destroyed when its lambda returns, and neither has
// started by then. They can only work if each task keeps what it needs of the store, and of the
// moved job, for itself.
TEST_F(StorageTest, OperationsOutliveTheHandleTheyWereMadeFrom) {
    Storage& storage = open();
    auto put = [&] {
        Storage copy = storage;
        return cache::put(copy, "k", "v", 1);
    }();
    auto job = [](Connection& db) { return statements::cache_get(db, "k"); };
    auto get = [&] {
        Storage copy = storage;
        return copy.run(std::move(job));
    }();
    // The put runs first because the get expects its row.
    ASSERT_TRUE(run(std::move(put)));
    EXPECT_EQ(run(std::move(get)).value(), (CacheRow{"v", 1}));
}

TEST_F(StorageTest, FailuresReachCallersAsLocalStorage) {
    Storage& storage = open();
    // The job writes an account one above the 32-bit range, which makes the list fail later.
    // Callers then see a general service error and not the reason found in the row.
    auto broken = [](Connection& db) { return db.execute("INSERT INTO favorites VALUES (4294967296, 1)"); };
    ASSERT_TRUE(run(storage.run(std::move(broken))));
    const auto listed = run(favorites::list(storage));
    ASSERT_FALSE(listed);
    EXPECT_TRUE(listed.error().is<ServiceError::LocalStorage>());
    EXPECT_EQ(listed.error().display(), "local storage failed");
}

TEST_F(StorageTest, APutWhoseTaskIsAbortedIsStillWritten) {
    Storage& storage = open();
    // Hold the connection's lock so the put's job is certainly queued when the task goes.
    testing_support::Gate gate;
    std::atomic<bool> holding{false};
    // The flag is set from inside the job, so once the test sees it the connection is taken, and
    // it stays taken until the gate opens.
    auto hold = [&gate, &holding](Connection&) -> SqlResult<void> {
        holding = true;
        gate.wait();
        return {};
    };
    auto holder = runtime_->spawn(storage.run(std::move(hold)));
    ASSERT_TRUE(testing_support::eventually([&] { return holding.load(); }));

    std::atomic<bool> after_put{false};
    // The store is taken by value and so lives in the coroutine's own frame. The flag is a
    // reference and has to outlive the task.
    auto writer = [](Storage s, std::atomic<bool>& flag) -> boost::asio::awaitable<void> {
        auto written = co_await cache::put(s, "player/1", "kept", 7);
        (void)written;
        // Reached only if the put returns to its caller, which the abort has to prevent.
        flag = true;
    };
    auto task = runtime_->spawn(writer(storage, after_put));
    // The put's job has reached a blocking thread and waits there for the lock.
    ASSERT_TRUE(testing_support::eventually([&] { return runtime_->blocking_stats().busy == 2; }));
    // The abort ends the task while it waits for the put, so it finishes without a value. The job
    // it queued belongs to the blocking thread and is not withdrawn.
    task.abort();
    EXPECT_FALSE(task.wait().has_value());
    // Opened only after the task is gone, so the write can happen no earlier than the abort.
    gate.open();
    (void)run(holder.join());

    // With no blocking thread busy the put's job has ended too, and the read below cannot overtake
    // it.
    ASSERT_TRUE(testing_support::eventually([&] { return runtime_->blocking_stats().busy == 0; }));
    EXPECT_EQ(run(cache::get(storage, "player/1")).value(), (CacheRow{"kept", 7}));
    EXPECT_FALSE(after_put.load());
}

// Eight threads share one store and each waits for its own tasks. Failures are counted in an
// atomic and checked once all threads are joined.
TEST_F(StorageTest, ManyThreadsShareTheStoreWithoutLockFailures) {
    Storage& storage = open();
    constexpr int threads = 8;
    constexpr int writes = 50;
    std::atomic<int> failures{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            for (int i = 0; i < writes; ++i) {
                // Keys and accounts differ between threads: thread 3 in round 7 uses "k/3/7" and
                // account 3007. The factor 1000 is larger than the number of writes, so the ranges
                // do not overlap and the list must hold 8 * 50 = 400 accounts.
                const std::string key = "k/" + std::to_string(t) + "/" + std::to_string(i);
                if (!run(cache::put(storage, key, "v", i))) ++failures;
                // A failed read and a missing row both become an empty optional here, so either
                // one counts as a failure.
                if (!run(cache::get(storage, key)).value_or(std::nullopt)) ++failures;
                if (!run(favorites::add(storage, static_cast<std::uint32_t>(t * 1000 + i), i))) ++failures;
            }
        });
    }
    for (auto& thread : pool) thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(run(favorites::list(storage)).value().size(), static_cast<std::size_t>(threads * writes));
}

// Statements live as long as the connection: each use starts from a reset
// statement with its own bindings, and a failed use leaves it fit for the next.
TEST_F(StorageTest, CachedStatementsAreReusedWithTheirResultsAndErrorsKeptApart) {
    {
        // Migrating on a connection of its own keeps those statements out of the count taken on db
        // below.
        auto setup = open_database(file()).value();
        ASSERT_TRUE(migrations::migrate(setup));
    }
    // The short busy time-out of 20 keeps the wait brief when the put further down meets a locked
    // file.
    auto db = Connection::open(file(), 20).value();
    // Asks SQLite itself for the statements that exist on the connection, so one that was never
    // finalised is counted as well. A null start returns the first.
    const auto prepared = [&db] {
        int count = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s; s = sqlite3_next_stmt(db.handle(), s)) {
            ++count;
        }
        return count;
    };
    ASSERT_TRUE(db.execute("INSERT INTO cache VALUES ('blob', x'00', 1), ('bad', CAST(x'C0AF' AS TEXT), 1)"));
    // Repeats the same calls with values that change by round, so a binding or row left from an
    // earlier use would show up as a wrong result.
    for (std::int64_t round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::string payload = "payload " + std::to_string(round);
        ASSERT_TRUE(statements::cache_put(db, "a", payload, round));
        ASSERT_TRUE(statements::cache_put(db, "b", "other", 10 + round));
        // The reads alternate between a hit, a miss and two failures on the same query. The last
        // one must succeed right after an error.
        EXPECT_EQ(statements::cache_get(db, "a").value(), (CacheRow{payload, round}));
        EXPECT_EQ(statements::cache_get(db, "missing").value(), std::nullopt);
        EXPECT_EQ(statements::cache_get(db, "blob").error().message, "cache payload is not text");
        EXPECT_EQ(statements::cache_get(db, "bad").error().message, "cache payload is not UTF-8");
        EXPECT_EQ(statements::cache_get(db, "b").value(), (CacheRow{"other", 10 + round}));

        ASSERT_TRUE(statements::favorites_add(db, 9, 20 + round));
        ASSERT_TRUE(statements::favorites_add(db, 5, 10));
        EXPECT_EQ(statements::favorites_list(db).value(), (std::vector<FavoriteRow>{{5, 10}, {9, 20 + round}}));
        // A bad row ends the list midway; the next list starts over.
        ASSERT_TRUE(db.execute("INSERT INTO favorites VALUES (4294967296, 15)"));
        // Time 15 sorts the bad row between account 5 at 10 and account 9 at 20 or later, so the
        // list has already read a good row when it fails.
        EXPECT_FALSE(statements::favorites_list(db));
        ASSERT_TRUE(db.execute("DELETE FROM favorites WHERE account_id = 4294967296"));
        EXPECT_EQ(statements::favorites_list(db).value().size(), 2u);
        // Removing both accounts lets the next round insert them afresh. Otherwise account 9 would
        // keep time 20 and the list expected in round 1, with 21, would not match.
        EXPECT_EQ(statements::favorites_remove(db, 9).value(), 1);
        EXPECT_EQ(statements::favorites_remove(db, 5).value(), 1);
        // No stored time is below -1, so this deletes nothing and only brings the purge statement
        // into use.
        EXPECT_EQ(statements::cache_delete_older_than(db, -1).value(), 0);
    }
    // The loop uses six statement functions: put, get and purge for the cache, and add, list and
    // remove for favourites. Three rounds leave one statement for each, and the execute calls
    // leave none.
    EXPECT_EQ(prepared(), 6);

    // Another writer beyond the busy time-out fails the put, and the same
    // statement writes once the writer is done.
    {
        auto writer = Connection::open(file(), 0).value();
        // BEGIN IMMEDIATE takes the write lock at once, without any write of its own.
        ASSERT_TRUE(writer.execute("BEGIN IMMEDIATE"));
        const auto busy = statements::cache_put(db, "c", "late", 1);
        ASSERT_FALSE(busy);
        // An extended SQLite code keeps the primary code in its low byte: SQLITE_BUSY_SNAPSHOT is
        // 517, and 517 & 0xFF is 5, SQLITE_BUSY.
        EXPECT_EQ(busy.error().code & 0xFF, SQLITE_BUSY);
        // A busy file must not count as a damaged one.
        EXPECT_FALSE(busy.error().damaged_file());
        ASSERT_TRUE(writer.execute("COMMIT"));
    }
    ASSERT_TRUE(statements::cache_put(db, "c", "late", 1));
    EXPECT_EQ(statements::cache_get(db, "c").value(), (CacheRow{"late", 1}));

    // The same text while one is still out: a statement of its own.
    {
        // Both handles are bound and stepped before either is read, so sharing one statement would
        // show the same row twice. "payload 2" is what the last of the three rounds stored under
        // "a".
        auto first = db.cached("SELECT payload FROM cache WHERE key = ?1").value();
        auto second = db.cached("SELECT payload FROM cache WHERE key = ?1").value();
        ASSERT_TRUE(first.bind_text(1, "a"));
        ASSERT_TRUE(second.bind_text(1, "b"));
        ASSERT_TRUE(first.step().value());
        ASSERT_TRUE(second.step().value());
        EXPECT_EQ(first.column_text(0), "payload 2");
        EXPECT_EQ(second.column_text(0), "other");
    }
    // After both handles have been given back, one statement more than the six before remains.
    EXPECT_EQ(prepared(), 7);

    // Closing finalises them all first: a statement left over would keep the
    // connection open, and with it the "-wal" that the last close removes.
    ASSERT_TRUE(fs::exists(beside("-wal")));
    { Connection closing = std::move(db); }
    // The connection was moved into a local that ended with its block, so the close has happened
    // by this line and does not wait for the end of the test.
    EXPECT_FALSE(fs::exists(beside("-wal")));
}

TEST_F(StorageTest, ANewerDatabaseIsRefusedAndKept) {
    {
        auto connection = Connection::open(file(), 5000).value();
        ASSERT_TRUE(connection.execute("PRAGMA user_version = 2"));
    }
    // Measured after the preparing connection has closed, so its own write is already included.
    const auto size_before = fs::file_size(file());
    auto connection = open_database(file());
    // Opening alone does not look at the schema version. The refusal comes from create, which
    // migrates.
    ASSERT_TRUE(connection);
    auto storage = Storage::create(std::move(*connection), runtime_);
    ASSERT_FALSE(storage);
    EXPECT_TRUE(storage.error().is<InfraError::SchemaTooRecent>());
    auto check = Connection::open(file(), 5000).value();
    auto version = check.prepare("PRAGMA user_version").value();
    ASSERT_TRUE(version.step().value());
    EXPECT_EQ(version.column_int64(0), 2);
    EXPECT_EQ(fs::file_size(file()), size_before);
}

// A database of ours holding one favourite, closed (so its WAL went back into it).
void write_real_database(const fs::path& file) {
    auto connection = open_database(file).value();
    // ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper, not
    // the test that called it.
    ASSERT_TRUE(migrations::migrate(connection));
    ASSERT_TRUE(statements::favorites_add(connection, 7, 1));
}

// Builds the same text for the same size on each call. The number varies the lines, 0, 919, 838
// and so on, and the last line is cut to reach the exact size.
std::string garbage(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < size; ++i) {
        bytes += "not a database " + std::to_string(i * 7919 % 1000) + "\n";
    }
    bytes.resize(size);
    return bytes;
}

// Each case leaves a damaged file, opens the store on it and checks three things: the old bytes
// are kept under a new name, the new database works, and the move is logged once.
TEST_F(StorageTest, ADamagedFileIsMovedAsideWithItsCompanionsAndANewDatabaseServes) {
    struct Case {
        const char* name;
        std::function<void()> prepare;                  // leaves the damaged "zendrift.sqlite"
        std::map<std::string, std::string> earlier;     // suffixes already taken, with their content
        std::vector<std::string> companions;            // suffixes moved with the file
        std::string moved_to;                           // suffix it ends under
    };
    // Returns a function that runs later, inside the loop. It calls file() only then, when
    // start_case has chosen the folder, and keeps its own copy of the size.
    const auto truncated_to = [this](std::uintmax_t size) {
        return [this, size] {
            write_real_database(file());
            // Resizing to a larger size would extend the file and damage nothing, so the real
            // database must be longer than the cut.
            ASSERT_GT(fs::file_size(file()), size);
            fs::resize_file(file(), size);
        };
    };
    // One free name is chosen for the file and its companions together. With ".corrupt" and
    // ".corrupt.1" taken the file goes to ".corrupt.2". With only ".corrupt-wal" taken it goes to
    // ".corrupt.1", although ".corrupt" is free, because its WAL would otherwise land on the older
    // one.
    const std::vector<Case> cases = {
        {"garbage bytes", [this] { test::write_file(file(), garbage(3000)); }, {}, {}, ".corrupt"},
        {"truncated to two pages", truncated_to(8192), {}, {}, ".corrupt"},
        {"truncated inside the header", truncated_to(50), {}, {}, ".corrupt"},
        {"garbage with a WAL and its index",
         [this] {
             test::write_file(file(), garbage(5000));
             test::write_file(beside("-wal"), "frames of some other life");
             test::write_file(beside("-shm"), std::string(32768, '\0'));
         },
         {}, {"-wal", "-shm"}, ".corrupt"},
        {"an earlier damaged file is kept",
         [this] { test::write_file(file(), garbage(3000)); },
         {{".corrupt", "the first one"}, {".corrupt.1", "the second one"}}, {}, ".corrupt.2"},
        {"an earlier WAL's name is not reused",
         [this] {
             test::write_file(file(), garbage(3000));
             test::write_file(beside("-wal"), "this file's WAL");
         },
         {{".corrupt-wal", "an older WAL"}}, {"-wal"}, ".corrupt.1"},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        start_case(n);
        c.prepare();
        for (const auto& [suffix, content] : c.earlier) test::write_file(beside(suffix), content);
        // The bytes are read now because opening puts a new database under the same name.
        const std::string damaged = test::read_file(file());
        std::map<std::string, std::string> companions;
        for (const auto& suffix : c.companions) companions[suffix] = test::read_file(beside(suffix));

        log::Capture capture;
        auto opened = Storage::open(file(), runtime_);
        ASSERT_TRUE(opened) << opened.error().debug();

        EXPECT_EQ(test::read_file(beside(c.moved_to)), damaged);
        for (const auto& [suffix, content] : c.earlier) EXPECT_EQ(test::read_file(beside(suffix)), content) << suffix;
        // Byte for byte for the WAL; the index only has to go with it.
        if (companions.contains("-wal")) {
            EXPECT_EQ(test::read_file(beside(c.moved_to + "-wal")), companions["-wal"]);
        }
        if (companions.contains("-shm")) {
            EXPECT_TRUE(fs::exists(beside(c.moved_to + "-shm")));
        }

        // The list then holds this one favourite only, so the new database takes writes and
        // started out empty.
        ASSERT_TRUE(run(favorites::add(*opened, 42, 5)));
        EXPECT_EQ(run(favorites::list(*opened)).value(), (std::vector<FavoriteRow>{{42, 5}}));

        std::vector<log::Event> moved;
        // Filters by message, since creating the new database logs its migration as well.
        for (const auto& event : capture.events()) {
            if (event.message == "damaged database moved aside") moved.push_back(event);
        }
        // Asserted before the first entry is used; a second entry would mean the file was moved
        // twice.
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved[0].level, log::Level::Error);
        EXPECT_EQ(moved[0].target, "zendrift_infra::storage");
        ASSERT_NE(moved[0].field("path"), nullptr);
        EXPECT_EQ(moved[0].field("path")->value, file().string());
        ASSERT_NE(moved[0].field("moved_to"), nullptr);
        EXPECT_EQ(moved[0].field("moved_to")->value, beside(c.moved_to).string());
    }
}

// Counterpart of the damaged files: here the content is sound but cannot be used now. Opening must
// fail with a fitting error, log nothing, and leave the bytes and the list of names as they were.
TEST_F(StorageTest, FilesThatAreNotDamagedAreRefusedAndLeftAsTheyAre) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        // An empty result means the file's own state is the reason for the refusal and no lock is
        // needed.
        std::function<std::optional<Connection>()> hold;  // another connection, kept during the open
        bool too_recent;
    };
    const std::vector<Case> cases = {
        {"newer schema",
         [this] {
             auto connection = open_database(file()).value();
             ASSERT_TRUE(connection.execute("PRAGMA user_version = 2"));
         },
         [] { return std::nullopt; }, true},
        {"another connection in BEGIN EXCLUSIVE",
         [this] {
             // A rollback-journal file: there an exclusive lock keeps every reader out.
             auto connection = Connection::open(file(), 0).value();
             ASSERT_TRUE(migrations::migrate(connection));
             ASSERT_TRUE(statements::favorites_add(connection, 7, 1));
         },
         [this]() -> std::optional<Connection> {
             auto locker = Connection::open(file(), 0).value();
             EXPECT_TRUE(locker.execute("BEGIN EXCLUSIVE"));
             return locker;
         },
         false},
        {"another connection holding a WAL file exclusively",
         [this] { write_real_database(file()); },
         [this]() -> std::optional<Connection> {
             auto locker = Connection::open(file(), 0).value();
             // The mode alone takes no lock. The transaction after it does, and in exclusive mode
             // a WAL database then shuts out readers too, which it would not do otherwise.
             EXPECT_TRUE(locker.execute("PRAGMA locking_mode=EXCLUSIVE"));
             EXPECT_TRUE(locker.execute("BEGIN EXCLUSIVE"));
             return locker;
         },
         false},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        start_case(n);
        c.prepare();
        const std::string before = test::read_file(file());
        {
            // Taken before the names are listed, because the locking connection may create
            // companion files of its own.
            std::optional<Connection> locker = c.hold();
            const auto names_before = names();
            log::Capture capture;
            // Limits the wait for a lock that is not released during this call.
            auto opened = Storage::open(file(), runtime_, 100);
            ASSERT_FALSE(opened);
            if (c.too_recent) {
                EXPECT_TRUE(opened.error().is<InfraError::SchemaTooRecent>()) << opened.error().debug();
            } else {
                ASSERT_TRUE(opened.error().is<InfraError::Database>()) << opened.error().debug();
                // SQLite's message has to survive as the source of the error, since the error type
                // alone does not tell a lock from other failures.
                EXPECT_NE(opened.error().source()->message.find("locked"), std::string::npos)
                    << opened.error().source()->message;
            }
            EXPECT_TRUE(capture.events().empty());
            EXPECT_EQ(test::read_file(file()), before);
            // No ".corrupt" name and no new companion may appear.
            EXPECT_EQ(names(), names_before);
        }
        // The locking connection ended with the block above. The newer schema is skipped because
        // it would be refused again.
        if (!c.too_recent) {
            // Released, the same file opens with what it held.
            auto opened = Storage::open(file(), runtime_);
            ASSERT_TRUE(opened) << opened.error().debug();
            EXPECT_EQ(run(favorites::list(*opened)).value(), (std::vector<FavoriteRow>{{7, 1}}));
        }
    }
}

// A directory in place of the file makes the open fail as a database error. That is not damage, so
// the directory keeps its name and nothing is created beside it.
TEST_F(StorageTest, OtherOpeningFailuresMoveNothing) {
    fs::create_directories(file());
    auto opened = Storage::open(file(), runtime_, 100);
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().is<InfraError::Database>());
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(names(), std::vector<std::string>{"zendrift.sqlite"});
}

}  // namespace
}  // namespace zendrift::storage

#include "infra/storage/storage.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "infra/runtime/sleep.hpp"
#include "support/runtime_support.hpp"

namespace zendrift::storage {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::make_runtime;

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("zendrift-storage-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        runtime_ = make_runtime();
        ASSERT_TRUE(runtime_);
    }
    void TearDown() override {
        storage_.reset();
        runtime_->shutdown();
        runtime_.reset();
        fs::remove_all(folder_);
    }

    fs::path file() const { return folder_ / "zendrift.sqlite"; }

    Storage& open() {
        auto connection = open_database(file());
        EXPECT_TRUE(connection) << (connection ? "" : connection.error().display());
        auto storage = Storage::create(std::move(*connection), runtime_);
        EXPECT_TRUE(storage) << (storage ? "" : storage.error().display());
        storage_.emplace(std::move(*storage));
        return *storage_;
    }

    template <class T>
    T run(boost::asio::awaitable<T> task) {
        return runtime::block_on(*runtime_, std::move(task));
    }

    fs::path folder_;
    std::shared_ptr<runtime::Runtime> runtime_;
    std::optional<Storage> storage_;
};

TEST_F(StorageTest, OpensInWalModeAndServesBothTables) {
    Storage& storage = open();
    EXPECT_TRUE(fs::exists(folder_ / "zendrift.sqlite-wal"));
    EXPECT_EQ(run(cache::get(storage, "missing")).value(), std::nullopt);
    ASSERT_TRUE(run(cache::put(storage, "k", "payload", 42)));
    EXPECT_EQ(run(cache::get(storage, "k")).value(), (CacheRow{"payload", 42}));
    EXPECT_EQ(run(cache::delete_older_than(storage, 43)).value(), 1u);
    ASSERT_TRUE(run(favorites::add(storage, 7, 1)));
    ASSERT_TRUE(run(favorites::add(storage, 7, 2)));
    EXPECT_EQ(run(favorites::list(storage)).value(), (std::vector<FavoriteRow>{{7, 1}}));
    ASSERT_TRUE(run(favorites::remove(storage, 7)));
    EXPECT_TRUE(run(favorites::list(storage)).value().empty());
}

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
    ASSERT_TRUE(run(std::move(put)));
    EXPECT_EQ(run(std::move(get)).value(), (CacheRow{"v", 1}));
}

TEST_F(StorageTest, FailuresReachCallersAsLocalStorage) {
    Storage& storage = open();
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
    auto hold = [&gate, &holding](Connection&) -> SqlResult<void> {
        holding = true;
        gate.wait();
        return {};
    };
    auto holder = runtime_->spawn(storage.run(std::move(hold)));
    while (!holding) std::this_thread::sleep_for(1ms);

    std::atomic<bool> after_put{false};
    auto writer = [](Storage s, std::atomic<bool>& flag) -> boost::asio::awaitable<void> {
        auto written = co_await cache::put(s, "player/1", "kept", 7);
        (void)written;
        flag = true;
    };
    auto task = runtime_->spawn(writer(storage, after_put));
    std::this_thread::sleep_for(50ms);
    task.abort();
    gate.open();
    (void)run(holder.join());

    bool found = false;
    for (int i = 0; i < 200 && !found; ++i) {
        found = run(cache::get(storage, "player/1")).value().has_value();
        if (!found) std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(found);
    EXPECT_FALSE(after_put.load());
}

TEST_F(StorageTest, ManyThreadsShareTheStoreWithoutLockFailures) {
    Storage& storage = open();
    constexpr int threads = 8;
    constexpr int writes = 50;
    std::atomic<int> failures{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            for (int i = 0; i < writes; ++i) {
                const std::string key = "k/" + std::to_string(t) + "/" + std::to_string(i);
                if (!run(cache::put(storage, key, "v", i))) ++failures;
                if (!run(cache::get(storage, key)).value_or(std::nullopt)) ++failures;
                if (!run(favorites::add(storage, static_cast<std::uint32_t>(t * 1000 + i), i))) ++failures;
            }
        });
    }
    for (auto& thread : pool) thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(run(favorites::list(storage)).value().size(), static_cast<std::size_t>(threads * writes));
}

TEST_F(StorageTest, ANewerDatabaseIsRefusedAndKept) {
    {
        auto connection = Connection::open(file(), 5000).value();
        ASSERT_TRUE(connection.execute("PRAGMA user_version = 2"));
    }
    const auto size_before = fs::file_size(file());
    auto connection = open_database(file());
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

}  // namespace
}  // namespace zendrift::storage

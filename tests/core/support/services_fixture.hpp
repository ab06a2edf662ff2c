/*
 * Gives the tests a GoogleTest fixture whose members are built from the folder up to the HTTP
 * client, and whose SetUp then opens the storage on top. Tests call coroutines through `run`,
 * which blocks the test thread on the shared runtime until they finish. The cache helpers go
 * through the same `run` and the same storage, so a test can seed, read, empty or block the table
 * around a load. `collect` drives a load and its channel in one coroutine and hands both outcomes
 * back as a `Loaded`.
 */
#pragma once
// What the services' tests share: a runtime, a real database file in a fresh
// folder, the HTTP client and a loopback server standing in for the
// statistics API, and a way to run one load and gather what it sent.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/asio/awaitable.hpp>
#include <gtest/gtest.h>

#include "core/services/swr.hpp"
#include "infra/api/requests.hpp"
#include "infra/http/client.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/storage/storage.hpp"
#include "infra/support/loopback_http_server.hpp"
#include "infra/support/runtime_support.hpp"
#include "platform/clock.hpp"
#include "platform/support/temp_folder.hpp"

namespace zendrift::testing_support {

// What one load returned, next to the values it sent in the order they were received.
template <class T>
struct Loaded {
    services::swr::LoadResult result;
    std::vector<services::CachedValue<T>> values;
};

// GoogleTest builds a new fixture object for each test, so no row or trigger is carried from one
// test to the next.
class ServicesTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, but TearDown still runs, then with `db` empty.
    void SetUp() override {
        ASSERT_TRUE(runtime);
        auto connection = storage::open_database(database_file());
        ASSERT_TRUE(connection) << connection.error().display();
        auto created = storage::Storage::create(std::move(*connection), runtime);
        ASSERT_TRUE(created) << created.error().display();
        db.emplace(std::move(*created));
    }
    void TearDown() override {
        // Checked while the runtime is still up. It is an EXPECT so that a failure does not return
        // early and leave out the cleanup below.
        EXPECT_TRUE(leaves_no_work(*runtime));
        // Storage and client are given up before the runtime they were created with is shut down.
        db.reset();
        http.reset();
        runtime->shutdown();
    }

    std::filesystem::path database_file() const { return folder / "zendrift.sqlite"; }
    // Valid only between a successful SetUp and TearDown; outside that span the optional is empty.
    storage::Storage& storage() { return *db; }
    api::ApiClient api(std::string language = "english") const { return {std::move(language), http, server.base_url()}; }

    template <class T>
    T run(boost::asio::awaitable<T> task) {
        return runtime::block_on(*runtime, std::move(task));
    }

    void put_row(const std::string& key, const std::string& payload, std::int64_t stored_at) {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with its
        // next line.
        ASSERT_TRUE(run(storage::cache::put(storage(), key, payload, stored_at)));
    }
    std::optional<storage::CacheRow> row(const std::string& key) {
        // `value()` throws when the read itself failed, so an error does not pass for an absent
        // row.
        return run(storage::cache::get(storage(), key)).value();
    }
    void clear_cache() {
        auto clear = [](storage::Connection& connection) { return connection.execute("DELETE FROM cache"); };
        ASSERT_TRUE(run(storage().run(std::move(clear))));
    }
    // Makes every write of the cache table fail while reads still work.
    void refuse_cache_writes() {
        // Two triggers are needed because SQLite fires them per kind of statement. Deletes have
        // none, so `clear_cache` still works afterwards.
        auto refuse = [](storage::Connection& connection) {
            return connection.execute(
                "CREATE TRIGGER refuse_insert BEFORE INSERT ON cache BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                "CREATE TRIGGER refuse_update BEFORE UPDATE ON cache BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        };
        ASSERT_TRUE(run(storage().run(std::move(refuse))));
    }

    // Runs `start(sender)` to its end, then reads the channel to its end.
    template <class T, class Start>
    Loaded<T> collect(Start start) {
        return run(collect_task<T>(std::move(start), runtime->executor()));
    }

    static std::int64_t now() { return platform::unix_now(); }

    // Declaration order matters: members are destroyed in reverse, so the folder outlasts the
    // database file opened in it, and `runtime` must exist before `http` is created from it.
    test::TempFolder folder;
    LoopbackHttpServer server;
    std::shared_ptr<runtime::Runtime> runtime = make_runtime();
    std::shared_ptr<http::Client> http = http::Client::create(runtime).value();
    std::optional<storage::Storage> db;

private:
    template <class T, class Start>
    static boost::asio::awaitable<Loaded<T>> collect_task(Start start, boost::asio::any_io_executor executor) {
        // Being static with parameters taken by value, the coroutine owns all it uses. `start`
        // stays in its frame, so a lambda's captures live on while the load it began is suspended.
        auto channel = services::swr::channel<T>(std::move(executor));
        auto loading = start(std::move(channel.first));
        // The load ends before the first receive, so a load that waited for its values to be taken
        // would hang here.
        services::swr::LoadResult result = co_await std::move(loading);
        Loaded<T> loaded{std::move(result), {}};
        while (true) {
            auto receiving = channel.second.receive();
            std::optional<services::CachedValue<T>> value = co_await std::move(receiving);
            // An empty optional marks the end of the channel; the loop has no other way out.
            if (!value) break;
            loaded.values.push_back(std::move(*value));
        }
        co_return loaded;
    }
};

}  // namespace zendrift::testing_support

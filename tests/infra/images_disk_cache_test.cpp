/*
 * Exercises fetch, which returns an image's bytes from its cache file or downloads, checks and
 * stores them, together with the file naming and the lock it depends on. Tests run against a
 * scripted local server and a temporary folder, and judge a fetch by its result, the number of
 * requests, the files left behind and the lock entries still held. Where overlap matters, the
 * server's answer is held back until the waiting fetches have been counted, so the result does not
 * hang on timing. The last test drives FifoLock alone, without files or network.
 */
#include <atomic>
#include <chrono>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <gtest/gtest.h>

#include "infra/images/disk_cache.hpp"
#include "infra/images/fifo_lock.hpp"
#include "infra/support/image_stores_fixture.hpp"
#include "platform/log.hpp"

namespace zendrift::images {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;
using testing_support::ScriptedResponse;

using FetchResult = std::expected<ImageBytes, InfraError>;

// The expected names are published 64-bit FNV-1a values, so a change of hash, which would orphan
// existing cache files, fails here.
TEST(CacheFilePath, IsTheFnv1aHashInSixteenHexDigits) {
    const struct {
        std::string_view address;
        std::string_view name;
    } cases[] = {{"a", "af63dc4c8601ec8c"}, {"abc", "e71fa2190541574b"}, {"", "cbf29ce484222325"}};
    for (const auto& c : cases) {
        EXPECT_EQ(cache_file_path("/cache/images", c.address), std::filesystem::path("/cache/images") / c.name)
            << c.address;
    }
    // Byte for byte, without normalisation, and leading zeros kept.
    EXPECT_NE(cache_file_name("https://a.example/x.png"), cache_file_name("https://A.example/x.png"));
    // A hash below 2^60 prints with fewer than 16 hex digits unless it is padded, so the length is
    // checked on its own.
    for (const char* address : {"https://a.example/x.png", "b", "zendrift"}) {
        EXPECT_EQ(cache_file_name(address).size(), 16u);
    }
}

// A check that keeps every download, counting the bytes it was shown.
DownloadCheck accept_all(std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0)) {
    // The coroutine reaches calls through the closure it was started from, so the DownloadCheck
    // has to outlive the check it is running.
    return [calls](const ImageBytes&) -> asio::awaitable<std::expected<void, InfraError>> {
        ++*calls;
        co_return std::expected<void, InfraError>{};
    };
}

class ImageFetchTest : public testing_support::ImageStoresTest {
protected:
    // Blocks until the fetch has ended, with a check that accepts whatever was downloaded.
    FetchResult fetch_now(const std::string& address) {
        return run(fetch(store, address, cache_file_path(images_folder(), address), accept_all()));
    }
    std::string path_of(const std::string& address) const {
        return cache_file_path(images_folder(), address).string();
    }
};

// The file and the route hold different bytes, so the text returned tells which of them was used.
TEST_F(ImageFetchTest, AFileAlreadyCachedIsReadWithoutARequest) {
    const std::string address = server.url("/icon.png");
    std::filesystem::create_directories(images_folder());
    test::write_file(path_of(address), "cached bytes");
    server.route("/icon.png", ScriptedResponse::text("downloaded bytes"));

    const FetchResult bytes = fetch_now(address);
    ASSERT_TRUE(bytes.has_value()) << bytes.error().debug();
    EXPECT_EQ(as_text(*bytes), "cached bytes");
    EXPECT_EQ(server.request_count(), 0u);
    EXPECT_EQ(store.locked_paths(), 0u);
}

// One fetch downloads while the other two wait for the file's lock, then find the file written and
// read it.
TEST_F(ImageFetchTest, ConcurrentFetchesOfOneAddressDownloadItOnce) {
    const std::string address = server.url("/hero.png");
    server.route("/hero.png", ScriptedResponse::text("picture bytes").held("hero"));

    auto checks = std::make_shared<std::atomic<int>>(0);
    std::vector<runtime::JoinHandle<FetchResult>> fetches;
    for (int i = 0; i < 3; ++i) fetches.push_back(rt->spawn(fetch(store, address, path_of(address), accept_all(checks))));
    // Releasing the answer sooner could let a late fetch simply find the finished file, and the
    // test would pass without any overlap.
    ASSERT_TRUE(testing_support::eventually([&] { return server.held("hero") == 1 && store.waiting_fetches() == 2; }));
    server.release("hero");
    for (auto& handle : fetches) {
        const auto result = handle.wait();
        ASSERT_TRUE(result.has_value()) << result.error().debug();
        // The outer result says whether the task ran to its end, the inner one whether the fetch
        // succeeded.
        ASSERT_TRUE(result->has_value()) << (*result).error().debug();
        EXPECT_EQ(as_text(**result), "picture bytes");
    }
    EXPECT_EQ(server.request_count(), 1u);
    EXPECT_EQ(checks->load(), 1) << "only the download is checked, not the file the others read";
    // A single entry under the final name also shows that no temporary file was left.
    EXPECT_EQ(folder_entries(), std::vector<std::string>{cache_file_name(address)});
    EXPECT_EQ(test::read_file(path_of(address)), "picture bytes");
    EXPECT_EQ(store.locked_paths(), 0u);
}

// The check's own error must come back to the caller. The clock is not moved between the two
// attempts, yet both reach the server, so a refused download is not put on hold the way a failed
// one is.
TEST_F(ImageFetchTest, ADownloadTheCheckRefusesIsReturnedAndNeverWritten) {
    const std::string address = server.url("/bad.png");
    server.route("/bad.png", ScriptedResponse::text("not a picture"));
    auto seen = std::make_shared<std::string>();
    DownloadCheck refuse = [seen](const ImageBytes& bytes) -> asio::awaitable<std::expected<void, InfraError>> {
        seen->assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        co_return std::unexpected(InfraError(InfraError::Image{ErrorCause{"ImageError", "refused"}}));
    };

    for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
        const FetchResult result = run(fetch(store, address, path_of(address), refuse));
        ASSERT_FALSE(result.has_value());
        EXPECT_TRUE(result.error().is<InfraError::Image>()) << result.error().debug();
        EXPECT_EQ(*seen, "not a picture");
        EXPECT_EQ(server.request_count(), attempt) << "nothing kept, so downloaded again";
        EXPECT_TRUE(folder_entries().empty()) << "neither the file nor a temporary one";
        EXPECT_EQ(store.locked_paths(), 0u);
    }
}

TEST_F(ImageFetchTest, AFailedDownloadStoresNothingAndIsTriedAgainOnceItsWaitHasPassed) {
    const std::string address = server.url("/gone.png");  // no route: 404

    for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
        // Moves the test's clock past the waiting time, which keeps the test from really sleeping.
        if (attempt > 1) clock.advance(FailedDownloads::default_wait);
        const FetchResult result = fetch_now(address);
        ASSERT_FALSE(result.has_value());
        const auto* status = result.error().get_if<InfraError::Status>();
        ASSERT_NE(status, nullptr) << result.error().debug();
        EXPECT_EQ(status->status, 404);
        EXPECT_EQ(server.request_count(), attempt);
        EXPECT_TRUE(folder_entries().empty());
        EXPECT_EQ(store.locked_paths(), 0u);
    }
}

// One address has no scheme, one is a bare path and one has an empty host. The error must carry
// the address exactly as given, and no request may go out.
TEST_F(ImageFetchTest, AnAddressThatIsNoUrlIsRefusedUnsent) {
    for (const std::string address : {"bareword", "/images/hero.png", "http:///hero.png"}) {
        const FetchResult result = fetch_now(address);
        ASSERT_FALSE(result.has_value()) << address;
        const auto* invalid = result.error().get_if<InfraError::InvalidUrl>();
        ASSERT_NE(invalid, nullptr) << result.error().debug();
        EXPECT_EQ(invalid->endpoint, address);
        EXPECT_FALSE(invalid->reason.empty());
    }
    EXPECT_EQ(server.request_count(), 0u);
    EXPECT_EQ(store.locked_paths(), 0u);
}

// A file that exists but can't be read must not be mistaken for one that is missing: the fetch
// reports an Io error with the path instead of downloading.
TEST_F(ImageFetchTest, ACacheFileThatCannotBeReadFailsWithoutARequest) {
    const std::string address = server.url("/icon.png");
    server.route("/icon.png", ScriptedResponse::text("bytes"));
    std::filesystem::create_directories(path_of(address));  // a folder where the file should be

    const FetchResult result = fetch_now(address);
    ASSERT_FALSE(result.has_value());
    const auto* io = result.error().get_if<InfraError::Io>();
    ASSERT_NE(io, nullptr) << result.error().debug();
    EXPECT_EQ(io->path, cache_file_path(images_folder(), address));
    EXPECT_EQ(server.request_count(), 0u);
}

// Each case breaks one step of the write while the download is under way
// (the tests run as root, so permission bits would not stop a write).
TEST_F(ImageFetchTest, AFailedWriteStillReturnsTheBytesAndLeavesNoTemporaryFile) {
    // Names the path expected in the warning and the one obstacle to put in its way.
    struct Case {
        const char* label;
        std::filesystem::path blocked;  // the path the warning names
        bool folder_becomes_file;
        bool temp_is_taken;
        bool target_becomes_folder;
    };
    const std::string address = server.url("/badge.png");
    const std::filesystem::path target = cache_file_path(images_folder(), address);
    // The += appends to the file name itself, whereas / would have added a path component. The 0
    // is the first number a new store gives to its temporary files.
    std::filesystem::path first_temp = target;
    first_temp += ".0.part";
    const Case cases[] = {
        {"folder", images_folder(), true, false, false},
        {"temporary file", first_temp, false, true, false},
        {"rename", target, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(temp.path() / "cache");
        // The expected temporary name holds only for a store that has not written yet, so each
        // case builds its own on an emptied cache folder.
        images::ImageStore fresh(images_folder(), client, rt);  // counter back at 0
        if (c.temp_is_taken) std::filesystem::create_directories(first_temp);
        const std::filesystem::path folder = images_folder();
        // Planting these obstacles inside the handler puts them after the cache lookup and before
        // the write. A folder at the target beforehand would make the fetch fail while reading,
        // without a request, as in the test above.
        server.route("/badge.png", [&](const testing_support::RecordedRequest&) {
            if (c.folder_becomes_file) {
                std::filesystem::create_directories(folder.parent_path());
                test::write_file(folder, "not a folder");
            }
            // The inner folder makes the target a directory that isn't empty, so a file can't be
            // renamed over it.
            if (c.target_becomes_folder) std::filesystem::create_directories(target / "inside");
            return ScriptedResponse::text("badge bytes");
        });

        log::Capture capture;
        const FetchResult result = run(fetch(fresh, address, target, accept_all()));
        ASSERT_TRUE(result.has_value()) << result.error().debug();
        EXPECT_EQ(as_text(*result), "badge bytes");

        const auto events = capture.events();
        // A failed write is worth one warning, and the caller still gets the bytes.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].level, log::Level::Warn);
        EXPECT_EQ(events[0].target, "zendrift_infra::images");
        EXPECT_EQ(events[0].message, "downloaded image could not be written to the disk cache");
        ASSERT_NE(events[0].field("error"), nullptr);
        EXPECT_EQ(events[0].field("error")->value, "cannot access " + c.blocked.string());

        for (const std::string& name : folder_entries()) {
            // The folder planted by the test itself ends in .part too and must not count as left
            // behind.
            const bool planted = c.temp_is_taken && name == first_temp.filename().string();
            EXPECT_TRUE(planted || !name.ends_with(".part")) << "left behind: " << name;
        }
        EXPECT_FALSE(std::filesystem::is_regular_file(target));
        EXPECT_EQ(fresh.locked_paths(), 0u);

        // The test does not clear the planted folder, so the second fetch can store its bytes only
        // if the store gets past that name by itself.
        if (c.temp_is_taken) {
            // Nothing was stored, so the next fetch downloads again (and stores it).
            const std::size_t before = server.request_count();
            ASSERT_TRUE(run(fetch(fresh, address, target, accept_all())).has_value());
            EXPECT_EQ(server.request_count(), before + 1);
            EXPECT_EQ(test::read_file(target), "badge bytes");
        }
    }
}

// The abort happens while the first fetch still holds the lock, so the waiter must leave the queue
// by itself and not when the lock is released.
TEST_F(ImageFetchTest, AFetchAbortedWhileWaitingLeavesNoLockEntry) {
    const std::string address = server.url("/slow.png");
    // The first fetch holds the file's lock until the second has been aborted.
    auto answer = std::make_shared<testing_support::Gate>();
    server.route("/slow.png", [answer](const testing_support::RecordedRequest&) {
        answer->wait();
        return ScriptedResponse::text("slow bytes");
    });

    auto holder = rt->spawn(fetch(store, address, path_of(address), accept_all()));
    // The request shows that the first fetch already owns the lock, so the second is certain to be
    // the one waiting.
    ASSERT_TRUE(testing_support::eventually([&] { return server.request_count() == 1; }));
    auto waiter = rt->spawn(fetch(store, address, path_of(address), accept_all()));
    ASSERT_TRUE(testing_support::eventually([&] { return store.waiting_fetches() == 1; }));
    // Both fetches share one entry, because it belongs to the path and not to the fetch.
    EXPECT_EQ(store.locked_paths(), 1u);
    waiter.abort();

    const auto aborted = waiter.wait();
    EXPECT_FALSE(aborted.has_value());
    EXPECT_EQ(store.waiting_fetches(), 0u);
    answer->open();
    const auto finished = holder.wait();
    ASSERT_TRUE(finished.has_value() && finished->has_value());
    EXPECT_EQ(as_text(**finished), "slow bytes");
    EXPECT_EQ(store.locked_paths(), 0u);
    EXPECT_EQ(server.request_count(), 1u);
}

// The per-file lock serves waiters in arrival order and forgets aborted ones.
TEST(FifoLock, GrantsInArrivalOrderAndSkipsAbortedWaiters) {
    auto rt = testing_support::make_runtime();
    FifoLock lock;
    // Taken by the test itself, so that the four tasks pile up behind it.
    ASSERT_TRUE(lock.try_lock());

    std::mutex mutex;
    std::vector<int> order;
    // The closure must stay a named local: the coroutines use its captures after their first
    // suspension, and a temporary would be gone by then.
    auto take = [&](int id) -> asio::awaitable<void> {
        co_await lock.lock();
        // Takes over the lock just acquired and gives it up when the coroutine ends, which lets
        // the next waiter in.
        FifoLock::Holder holding(lock);
        {
            // The inner scope frees the mutex before the co_await below, since a thread's mutex
            // must not stay locked across a suspension that may resume on another thread.
            std::lock_guard guard(mutex);
            order.push_back(id);
        }
        // Held across a suspension, as a fetch holds it across its download.
        auto executor = co_await asio::this_coro::executor;
        co_await asio::post(executor, asio::use_awaitable);
    };
    std::vector<runtime::JoinHandle<void>> tasks;
    for (int id = 1; id <= 4; ++id) {
        tasks.push_back(rt->spawn(take(id)));
        // Waiting until task id is queued before spawning the next makes the arrival order equal
        // to the ids.
        ASSERT_TRUE(testing_support::eventually([&] { return lock.waiting() == static_cast<std::size_t>(id); }));
    }
    // Index 1 is the task with id 2, hence the gap in the expected order.
    tasks[1].abort();
    ASSERT_TRUE(testing_support::eventually([&] { return lock.waiting() == 3; }));

    lock.unlock();
    for (auto& task : tasks) task.wait();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
    // Succeeds only if the last holder released the lock and nothing was handed to the aborted
    // task.
    EXPECT_TRUE(lock.try_lock());
}

}  // namespace
}  // namespace zendrift::images

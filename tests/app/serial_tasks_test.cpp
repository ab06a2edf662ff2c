// Detached tasks queued one after the other: a slow first one is never
// overtaken, and the queue starts again once it ran dry.

#include <chrono>
#include <mutex>
#include <string>

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <gtest/gtest.h>

#include "app/bridge/serial_tasks.hpp"
#include "infra/support/runtime_support.hpp"

namespace zendrift::app {
namespace {

using namespace std::chrono_literals;

struct Journal {
    std::mutex mutex;
    std::string entries;
    void add(char entry) {
        std::lock_guard lock(mutex);
        entries += entry;
    }
    std::string read() {
        std::lock_guard lock(mutex);
        return entries;
    }
};

boost::asio::awaitable<void> note_after(Journal& journal, char entry, std::chrono::milliseconds delay) {
    boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor, delay);
    co_await timer.async_wait(boost::asio::use_awaitable);
    journal.add(entry);
}

TEST(SerialTasksTest, EachTaskWaitsForTheOnesQueuedBeforeIt) {
    auto runtime = testing_support::make_runtime();
    ASSERT_TRUE(runtime);
    SerialTasks tasks;
    Journal journal;
    // Run side by side, the later ones would end first.
    tasks.queue(*runtime, [&] { return note_after(journal, 'a', 150ms); });
    tasks.queue(*runtime, [&] { return note_after(journal, 'b', 50ms); });
    tasks.queue(*runtime, [&] { return note_after(journal, 'c', 0ms); });
    ASSERT_TRUE(testing_support::eventually([&] { return journal.read().size() == 3; }));
    EXPECT_EQ(journal.read(), "abc");

    // Once dry, a new task starts a new drain.
    tasks.queue(*runtime, [&] { return note_after(journal, 'd', 0ms); });
    ASSERT_TRUE(testing_support::eventually([&] { return journal.read().size() == 4; }));
    EXPECT_EQ(journal.read(), "abcd");
    runtime->shutdown();
}

}  // namespace
}  // namespace zendrift::app

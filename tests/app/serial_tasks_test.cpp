// Detached tasks queued one after the other: a slow first one is never
// overtaken, and the queue starts again once it ran dry.

#include <chrono>
#include <mutex>
#include <string>

#include <boost/asio/awaitable.hpp>
#include <gtest/gtest.h>

#include "app/bridge/serial_tasks.hpp"
#include "infra/runtime/sleep.hpp"
#include "infra/support/runtime_support.hpp"
#include "infra/support/test_clock.hpp"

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
    co_await runtime::sleep_for(delay);
    journal.add(entry);
}

TEST(SerialTasksTest, EachTaskWaitsForTheOnesQueuedBeforeIt) {
    auto clock = std::make_shared<testing_support::TestClock>();
    auto runtime = testing_support::make_runtime({.clock = clock});
    ASSERT_TRUE(runtime);
    SerialTasks tasks;
    Journal journal;
    // Run side by side, the later ones would end first.
    tasks.queue(*runtime, [&] { return note_after(journal, 'a', 150ms); });
    tasks.queue(*runtime, [&] { return note_after(journal, 'b', 50ms); });
    tasks.queue(*runtime, [&] { return note_after(journal, 'c', 0ms); });
    // Each sleep that begins is passed; a task that did not wait for the one
    // before would have begun its own beside it, and ended first.
    ASSERT_TRUE(testing_support::eventually([&] {
        if (const auto next = clock->next_deadline()) clock->advance(*next - clock->now());
        return journal.read().size() == 3;
    }));
    EXPECT_EQ(journal.read(), "abc");

    // Once dry, a new task starts a new drain.
    tasks.queue(*runtime, [&] { return note_after(journal, 'd', 0ms); });
    ASSERT_TRUE(testing_support::eventually([&] { return journal.read().size() == 4; }));
    EXPECT_EQ(journal.read(), "abcd");
    runtime->shutdown();
}

}  // namespace
}  // namespace zendrift::app

// The runtime's timers read the clock the runtime was given: on a test clock
// a sleep ends when the clock is moved past its deadline, and an abort still
// ends it at once.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/use_future.hpp>
#include <gtest/gtest.h>

#include "infra/runtime/clock.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/runtime/sleep.hpp"
#include "platform/log.hpp"
#include "support/runtime_support.hpp"
#include "support/test_clock.hpp"

namespace zendrift::runtime {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;
using testing_support::eventually;
using testing_support::flag;
using testing_support::make_runtime;
using testing_support::TestClock;
using Flag = std::shared_ptr<std::atomic<bool>>;

// Runs sleeping coroutines on a runtime whose clock the test moves by hand, and checks which of
// them have woken. Each coroutine sleeps and then adds its text to a shared journal, so an entry
// proves that the sleep returned normally, and a missing one that it is pending or was cancelled.
// The journal is locked because workers write it while the test thread reads it. Tests must see a
// sleep registered through sleepers() before they advance the clock, or a relative sleep would
// count from the moved time.
struct Journal {
    std::mutex mutex;
    std::vector<std::string> entries;
    void add(std::string entry) {
        std::lock_guard lock(mutex);
        entries.push_back(std::move(entry));
    }
    std::vector<std::string> read() {
        std::lock_guard lock(mutex);
        // The copy is made while the lock is still held, so the caller can compare it without
        // racing a later add.
        return entries;
    }
};

// The length counts from the moment the coroutine reaches the sleep, not from the spawn. note_at
// takes a fixed deadline instead and has no such dependence.
asio::awaitable<void> note_after(std::shared_ptr<Journal> journal, std::string entry,
                                 std::chrono::milliseconds length) {
    co_await sleep_for(length);
    journal->add(std::move(entry));
}

asio::awaitable<void> note_at(std::shared_ptr<Journal> journal, std::string entry, Clock::time_point deadline) {
    co_await sleep_until(deadline);
    journal->add(std::move(entry));
}

class RuntimeClockTest : public ::testing::Test {
protected:
    std::shared_ptr<TestClock> clock = std::make_shared<TestClock>();
    // Has to stay below the clock member: members are initialised in declaration order, and this
    // initialiser reads it.
    std::shared_ptr<Runtime> rt = make_runtime({.clock = clock});
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(RuntimeClockTest, ASleepEndsWhenTheClockPassesItsDeadlineAndNotBefore) {
    ASSERT_TRUE(rt);
    EXPECT_EQ(&rt->clock(), clock.get());
    const Clock::time_point start = clock->now();
    auto later = rt->spawn(note_after(journal, "300 ms", 300ms));
    auto sooner = rt->spawn(note_at(journal, "at 100 ms", start + 100ms));
    // If the 300 ms sleep registered only after the 99 ms step, its deadline would be start + 399
    // ms and the checks below would fail.
    ASSERT_TRUE(eventually([&] { return clock->sleepers() == 2; }));
    EXPECT_EQ(clock->next_deadline(), start + 100ms);

    // One millisecond short of the earlier deadline, so both sleeps must stay. The next step lands
    // exactly on it, which shows that reaching a deadline is enough.
    clock->advance(99ms);
    EXPECT_EQ(clock->sleepers(), 2u);
    clock->advance(1ms);
    ASSERT_TRUE(sooner.wait().has_value());
    EXPECT_EQ(journal->read(), std::vector<std::string>{"at 100 ms"});
    EXPECT_EQ(clock->sleepers(), 1u);
    EXPECT_EQ(clock->next_deadline(), start + 300ms);

    // One step past several deadlines ends each sleep.
    auto third = rt->spawn(note_after(journal, "+50 ms", 50ms));
    // The clock now stands at start + 100 ms, so the new sleep is due at start + 150 ms, ahead of
    // the older one at start + 300 ms.
    ASSERT_TRUE(eventually([&] { return clock->sleepers() == 2; }));
    clock->advance(1h);
    ASSERT_TRUE(later.wait().has_value());
    ASSERT_TRUE(third.wait().has_value());
    // Only the number is checked: both sleeps end in the same step on separate tasks, so the order
    // of their entries is not fixed.
    EXPECT_EQ(journal->read().size(), 3u);
    EXPECT_EQ(clock->sleepers(), 0u);
    EXPECT_FALSE(clock->next_deadline());
    EXPECT_EQ(clock->now(), start + 100ms + 1h);
}

TEST_F(RuntimeClockTest, ASleepWhoseDeadlineHasPassedEndsWithoutTheClockMoving) {
    ASSERT_TRUE(rt);
    // Nobody advances the clock in this test, so a sleep that waited for a move would leave wait()
    // hanging.
    EXPECT_TRUE(rt->spawn(note_after(journal, "zero", 0ms)).wait().has_value());
    EXPECT_TRUE(rt->spawn(note_at(journal, "past", clock->now() - 1s)).wait().has_value());
    EXPECT_EQ(journal->read(), (std::vector<std::string>{"zero", "past"}));
}

TEST_F(RuntimeClockTest, AbortAndShutdownEndASleepOnTheTestClockAtOnce) {
    ASSERT_TRUE(rt);
    log::Capture capture;
    auto aborted = rt->spawn(note_after(journal, "aborted", 1h));
    ASSERT_TRUE(eventually([&] { return clock->sleepers() == 1; }));
    aborted.abort();
    const auto result = aborted.wait();
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().is<InfraError::Task>());
    // The abort also has to withdraw the sleep from the clock, not just end the task.
    EXPECT_EQ(clock->sleepers(), 0u);
    // Moving the clock afterwards resumes nothing.
    clock->advance(2h);
    // A task that runs to its end after the clock moved gives a wrongly resumed sleep a chance to
    // write its entry before the journal is read.
    EXPECT_TRUE(rt->spawn(note_after(journal, "after", 0ms)).wait().has_value());
    EXPECT_EQ(journal->read(), std::vector<std::string>{"after"});
    for (const auto& event : capture.events()) EXPECT_NE(event.level, log::Level::Error) << event.message;

    auto left = rt->spawn(note_after(journal, "left", 1h));
    ASSERT_TRUE(eventually([&] { return clock->sleepers() == 1; }));
    rt->shutdown();
    EXPECT_TRUE(left.is_finished());
    EXPECT_EQ(clock->sleepers(), 0u);
    EXPECT_EQ(journal->read(), std::vector<std::string>{"after"});
}

TEST(RuntimeClock, WithoutAClockOfItsOwnARuntimeSleepsOnTheSteadyClock) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    // Addresses are compared, so this asks for the shared steady clock itself and not merely one
    // of the same kind.
    EXPECT_EQ(&rt->clock(), steady_clock().get());
    auto journal = std::make_shared<Journal>();
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(rt->spawn(note_after(journal, "real", 20ms)).wait().has_value());
    // A lower bound only: a real sleep can only end later than asked.
    EXPECT_GE(std::chrono::steady_clock::now() - begin, 20ms);

    // So do coroutines on an executor that is no runtime's.
    asio::io_context context;
    auto done = asio::co_spawn(context, note_after(journal, "elsewhere", 1ms), asio::use_future);
    // Runs the coroutine on this thread and returns once no work is left, so the future is ready
    // for get(), which would rethrow an exception from the coroutine.
    context.run();
    done.get();
    EXPECT_EQ(journal->read(), (std::vector<std::string>{"real", "elsewhere"}));
}

}  // namespace
}  // namespace zendrift::runtime

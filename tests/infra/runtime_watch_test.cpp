// Watch: a versioned cell whose waiters resume on set and let go on abort.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "infra/runtime/runtime.hpp"
#include "infra/runtime/watch.hpp"
#include "support/runtime_support.hpp"

namespace zendrift::runtime {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;
using testing_support::eventually;
using testing_support::flag;
using testing_support::make_runtime;
using testing_support::Probe;
using Flag = std::shared_ptr<std::atomic<bool>>;

// The watch comes by value, so the coroutine frame holds its own handle to the cell for as long as
// it is suspended.
asio::awaitable<Versioned<std::string>> next_value(Watch<std::string> watch, std::uint64_t seen) {
    co_return co_await watch.changed(seen);
}

asio::awaitable<int> at_least(Watch<int> watch, int least) {
    auto enough = [least](const int& value) { return value >= least; };
    co_return co_await watch.wait_until(enough);
}

// The probe is a by-value parameter, so it lives in the coroutine frame and goes when the frame is
// destroyed. `reached` is set only if the wait ends normally.
asio::awaitable<void> wait_holding(Watch<int> watch, Probe probe, Flag reached) {
    auto never = [](const int& value) { return value < 0; };
    const int value = co_await watch.wait_until(never);
    (void)value;
    (void)probe;
    reached->store(true);
}

TEST(RuntimeWatch, GetAndVersionFollowSet) {
    Watch<std::string> watch("empty");
    EXPECT_EQ(watch.get(), "empty");
    EXPECT_EQ(watch.version(), 0u);
    watch.set("catalogue");
    EXPECT_EQ(watch.get(), "catalogue");
    const auto versioned = watch.get_versioned();
    EXPECT_EQ(versioned.value, "catalogue");
    EXPECT_EQ(versioned.version, 1u);
    // Copies share the cell.
    Watch<std::string> copy = watch;
    copy.set("again");
    EXPECT_EQ(watch.get(), "again");
}

TEST(RuntimeWatch, WaitersResumeOnSet) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    Watch<std::string> watch("none");
    std::vector<JoinHandle<Versioned<std::string>>> waiters;
    for (int i = 0; i < 3; ++i) waiters.push_back(rt->spawn(next_value(watch, 0)));
    // Without this a late waiter would find version 1 already above its `seen` of 0 and return at
    // once, and resuming by set would go untested.
    ASSERT_TRUE(eventually([&] { return watch.waiting() == 3; }));

    // Sets from a thread outside the runtime. The lambda is mutable because it calls set on its
    // captured copy.
    std::thread([watch]() mutable { watch.set("loaded"); }).join();
    for (auto& waiter : waiters) {
        const auto got = waiter.wait();
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->value, "loaded");
        EXPECT_EQ(got->version, 1u);
    }
    EXPECT_EQ(watch.waiting(), 0u);

    // A value newer than `seen` already there: no wait.
    const auto at_once = block_on(*rt, next_value(watch, 0));
    EXPECT_EQ(at_once.value, "loaded");
}

TEST(RuntimeWatch, WaitUntilSkipsValuesThatDoNotMatch) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    Watch<int> watch(0);
    auto waiter = rt->spawn(at_least(watch, 3));
    ASSERT_TRUE(eventually([&] { return watch.waiting() == 1; }));
    // Neither 1 nor 2 reaches the least value 3, so the handle must still be unfinished after
    // both.
    watch.set(1);
    watch.set(2);
    EXPECT_FALSE(waiter.is_finished());
    watch.set(3);
    const auto got = waiter.wait();
    ASSERT_TRUE(got.has_value());
    EXPECT_GE(*got, 3);

    // The current value already matches.
    EXPECT_EQ(block_on(*rt, at_least(watch, 2)), 3);
}

TEST(RuntimeWatch, AnAbortedWaiterIsReleased) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    Watch<int> watch(0);
    auto destroyed = flag();
    auto reached = flag();
    auto handle = rt->spawn(wait_holding(watch, Probe(destroyed), reached));
    ASSERT_TRUE(eventually([&] { return watch.waiting() == 1; }));

    handle.abort();
    EXPECT_FALSE(handle.wait().has_value());
    // Polled, so the test does not rely on the frame being destroyed by the time wait returns.
    EXPECT_TRUE(eventually([&] { return destroyed->load(); }));
    EXPECT_EQ(watch.waiting(), 0u);
    EXPECT_FALSE(reached->load());
    // -1 satisfies the `value < 0` predicate, the one kind of value that would end this wait. A
    // waiter still registered could therefore resume and set `reached`.
    watch.set(-1);  // nobody left to resume
    EXPECT_FALSE(reached->load());
}

}  // namespace
}  // namespace zendrift::runtime

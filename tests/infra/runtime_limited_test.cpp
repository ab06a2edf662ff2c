// run_limited: jobs in index order with at most so many in flight, all of
// them run, an abort or a failing job stops the rest.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "infra/runtime/limited.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/runtime/watch.hpp"
#include "support/runtime_support.hpp"

namespace zendrift::runtime {
namespace {

namespace asio = boost::asio;
using testing_support::eventually;
using testing_support::make_runtime;

// What the jobs of one run saw.
struct Seen {
    std::mutex mutex;
    std::vector<std::size_t> started;  // in start order
    std::atomic<std::size_t> running{0};
    std::atomic<std::size_t> peak{0};
    std::atomic<std::size_t> finished{0};

    std::size_t started_count() {
        std::lock_guard lock(mutex);
        return started.size();
    }
};

// Counts a job as running for as long as its frame lives, even when it unwinds.
class Running {
public:
    explicit Running(std::shared_ptr<Seen> seen) : seen_(std::move(seen)) {
        const std::size_t now = ++seen_->running;
        std::size_t peak = seen_->peak.load();
        while (now > peak && !seen_->peak.compare_exchange_weak(peak, now)) {
        }
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    ~Running() { --seen_->running; }

private:
    std::shared_ptr<Seen> seen_;
};

// Waits until more than `index` jobs were let go; job `throwing` fails at once.
asio::awaitable<void> gated_job(std::shared_ptr<Seen> seen, Watch<std::size_t> released, std::size_t index,
                                std::size_t throwing) {
    const Running running(seen);
    {
        std::lock_guard lock(seen->mutex);
        seen->started.push_back(index);
    }
    if (index == throwing) throw std::runtime_error("job failed");
    auto let_go = [index](const std::size_t count) { return count > index; };
    co_await released.wait_until(let_go);
    ++seen->finished;
}

struct LimitedRun {
    std::shared_ptr<Seen> seen = std::make_shared<Seen>();
    Watch<std::size_t> released{0};

    asio::awaitable<void> start(std::size_t count, std::size_t at_once, std::size_t throwing = SIZE_MAX) {
        auto job = [seen = seen, released = released, throwing](std::size_t index) {
            return gated_job(seen, released, index, throwing);
        };
        return run_limited(count, at_once, std::move(job));
    }
};

TEST(RuntimeLimited, RunsEveryJobInOrderWithNoMoreThanTheLimitInFlight) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    struct Case {
        std::size_t count;
        std::size_t at_once;
        std::size_t peak;
    };
    const Case cases[] = {{7, 3, 3}, {2, 5, 2}, {4, 0, 1}, {0, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " jobs, " << c.at_once << " at once");
        LimitedRun run;
        auto handle = rt->spawn(run.start(c.count, c.at_once));
        for (std::size_t released = 0; released < c.count; ++released) {
            // Until a job ends, no other starts.
            const std::size_t expected = std::min(released + std::max<std::size_t>(c.at_once, 1), c.count);
            ASSERT_TRUE(eventually([&] { return run.seen->started_count() == expected; }));
            ASSERT_TRUE(eventually([&] { return run.seen->finished == released; }));
            EXPECT_EQ(run.seen->started_count(), expected);
            run.released.set(released + 1);
        }
        ASSERT_TRUE(handle.wait().has_value());
        EXPECT_EQ(run.seen->finished, c.count);
        EXPECT_EQ(run.seen->peak, c.peak);
        std::vector<std::size_t> in_order(c.count);
        for (std::size_t i = 0; i < c.count; ++i) in_order[i] = i;
        EXPECT_EQ(run.seen->started, in_order);
    }
}

TEST(RuntimeLimited, AnAbortEndsTheJobsInFlightAndStartsNoOther) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    LimitedRun run;
    auto handle = rt->spawn(run.start(6, 2));
    ASSERT_TRUE(eventually([&] { return run.seen->started_count() == 2; }));
    handle.abort();
    EXPECT_FALSE(handle.wait().has_value());
    ASSERT_TRUE(eventually([&] { return run.seen->running == 0; }));
    run.released.set(6);  // nothing left to let go
    EXPECT_EQ(run.seen->started_count(), 2u);
    EXPECT_EQ(run.seen->finished, 0u);
}

TEST(RuntimeLimited, AFailingJobEndsTheOthersAndItsExceptionComesOut) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    LimitedRun run;
    try {
        block_on(*rt, run.start(6, 3, 1));
        ADD_FAILURE() << "the job's exception did not come out";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "job failed");
    }
    // The jobs in flight were cancelled, not waited for, and the rest never began.
    EXPECT_EQ(run.seen->running, 0u);
    EXPECT_EQ(run.seen->finished, 0u);
    EXPECT_LE(run.seen->started_count(), 3u);
}

}  // namespace
}  // namespace zendrift::runtime

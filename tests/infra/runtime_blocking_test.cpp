// run_blocking and the blocking pool: values, errors, abort of the awaiter,
// the executor of the resumption, growth beyond the workers, the cap and the
// keep-alive.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <gtest/gtest.h>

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
using testing_support::Gate;
using testing_support::make_runtime;
using testing_support::Probe;
using Strand = asio::strand<asio::thread_pool::executor_type>;
using Flag = std::shared_ptr<std::atomic<bool>>;

asio::awaitable<std::expected<int, InfraError>> compute(Runtime* rt, int value) {
    auto job = [value] { return value + 1; };
    co_return co_await rt->run_blocking(std::move(job));
}

// The captured unique_ptr makes the job move-only, so this compiles only while run_blocking and
// the queue behind it never copy a job.
asio::awaitable<std::expected<std::string, InfraError>> move_only_data(Runtime* rt) {
    auto owned = std::make_unique<std::string>("owned by the job");
    auto job = [owned = std::move(owned)] { return *owned; };
    co_return co_await rt->run_blocking(std::move(job));
}

// A job without a return value gives an expected<void>, which still reports whether the job
// completed.
asio::awaitable<std::expected<void, InfraError>> nothing(Runtime* rt, Flag ran) {
    auto job = [ran] { ran->store(true); };
    co_return co_await rt->run_blocking(std::move(job));
}

asio::awaitable<std::expected<int, InfraError>> throwing(Runtime* rt) {
    // The return type must be spelled out: a body that only throws would be deduced as void, and
    // the result would no longer be an expected<int>.
    auto job = []() -> int { throw std::runtime_error("disk on fire"); };
    co_return co_await rt->run_blocking(std::move(job));
}

// Waits on the gate inside the job; records whether the code after the await ran.
asio::awaitable<void> gated(Runtime* rt, std::shared_ptr<Gate> gate, Flag job_started, Flag job_finished,
                            Flag after_await) {
    // The job owns shares of the gate and the flags, because it can go on after an abort has
    // destroyed this coroutine's frame.
    auto job = [gate, job_started, job_finished] {
        job_started->store(true);
        gate->wait();
        job_finished->store(true);
        return 1;
    };
    auto result = co_await rt->run_blocking(std::move(job));
    (void)result;
    // Reached only when the await returns normally; an abort leaves the coroutine at the await by
    // an exception.
    after_await->store(true);
}

// Each field starts as the opposite of what the test expects, so a probe that was never filled in
// fails instead of passing by chance.
struct Threads {
    bool job_on_blocking_thread = false;
    bool job_on_worker = true;
    bool resumed_on_strand = false;
    bool resumed_on_blocking_thread = true;
    bool resumed_on_worker = false;
};

asio::awaitable<Threads> where_things_run(Runtime* rt) {
    auto executor = co_await asio::this_coro::executor;
    // The task's executor is type-erased; target gives null when it does not hold this strand
    // type, which is then reported as not being on the strand.
    const Strand* strand = executor.target<Strand>();
    Threads seen;
    // Evaluated inside the job, so the pair describes the thread that runs the job and not the
    // task's own.
    auto job = [rt] { return std::pair{Runtime::on_blocking_thread(), rt->on_worker_thread()}; };
    auto inside = co_await rt->run_blocking(std::move(job));
    if (inside) {
        seen.job_on_blocking_thread = inside->first;
        seen.job_on_worker = inside->second;
    }
    // From here on the thread is the one that resumed the task.
    seen.resumed_on_strand = strand != nullptr && strand->running_in_this_thread();
    seen.resumed_on_blocking_thread = Runtime::on_blocking_thread();
    seen.resumed_on_worker = rt->on_worker_thread();
    co_return seen;
}

// Posts a marker to the task's strand, then hands over a quick job: true when
// the task went on before the marker ran, that is without leaving the strand
// handler it was in (no post).
asio::awaitable<bool> went_on_in_place(Runtime* rt) {
    auto executor = co_await asio::this_coro::executor;
    auto marker_ran = flag();
    // A strand runs one handler at a time, so the marker cannot start while this task stays in its
    // handler. Had the task come back through a post, the marker, queued earlier, would have run
    // first.
    asio::post(executor, [marker_ran] { marker_ran->store(true); });
    auto job = [] { return 1; };
    auto value = co_await rt->run_blocking(std::move(job));
    co_return value.has_value() && !marker_ran->load();
}

// Counts jobs running at once; each waits until `expected` have arrived or the gate opens.
struct Crowd {
    // Guards the counters and the flag. The tests read `most` without it, but only after waiting
    // for the tasks whose jobs change it.
    std::mutex mutex;
    std::condition_variable arrived_cv;
    // Only ever grows, while `running` falls again as jobs leave; `most` keeps the highest value
    // `running` had.
    int arrived = 0;
    int running = 0;
    int most = 0;
    bool released = false;

    bool arrive_and_wait(int expected) {
        std::unique_lock lock(mutex);
        ++arrived;
        ++running;
        most = std::max(most, running);
        arrived_cv.notify_all();
        // Waiting gives up the lock, which lets further jobs arrive. The result is the condition's
        // value at the end, so false means the time ran out with too few arrivals and no release.
        const bool all = arrived_cv.wait_for(lock, testing_support::generous,
                                             [&] { return released || arrived >= expected; });
        // The lock is held again after the wait, so this change is guarded as well.
        --running;
        return all;
    }
    void release() {
        {
            // Setting the flag under the lock keeps a job from checking it, missing the change and
            // then sleeping through the notification.
            std::lock_guard lock(mutex);
            released = true;
        }
        arrived_cv.notify_all();
    }
    int arrivals() {
        std::lock_guard lock(mutex);
        return arrived;
    }
};

asio::awaitable<bool> join_crowd(Runtime* rt, std::shared_ptr<Crowd> crowd, int expected) {
    auto job = [crowd, expected] { return crowd->arrive_and_wait(expected); };
    auto result = co_await rt->run_blocking(std::move(job));
    // False both when the hand-over failed and when the job gave up waiting for the others.
    co_return result.has_value() && *result;
}

// A time-out over a job: the sleep wins, the losing awaiter is cancelled, the job goes on.
asio::awaitable<std::size_t> job_or_timeout(Runtime* rt, std::shared_ptr<Gate> gate, Flag job_finished) {
    using namespace asio::experimental::awaitable_operators;
    auto job = [gate, job_finished] {
        gate->wait();
        job_finished->store(true);
        return 1;
    };
    auto work = rt->run_blocking(std::move(job));
    auto timeout = sleep_for(20ms);
    // The first side to finish wins and the other is cancelled. The variant's index tells which: 0
    // is the job, 1 the time-out.
    auto winner = co_await (std::move(work) || std::move(timeout));
    co_return winner.index();
}

// Two long waits side by side in one task, both ended by one abort.
asio::awaitable<void> two_waits(Runtime* rt, std::shared_ptr<Gate> gate, Flag started, Flag reached) {
    using namespace asio::experimental::awaitable_operators;
    auto job = [gate] {
        gate->wait();
        return 1;
    };
    auto work = rt->run_blocking(std::move(job));
    // Far longer than the test, so only a cancellation can end this side.
    auto sleep = sleep_for(1h);
    // Set before the waits begin, so it does not prove that the job is running; the test also
    // looks for a busy pool thread.
    started->store(true);
    // The group ends only when both sides have ended, so one wait missed by the abort would hold
    // up the whole task.
    co_await (std::move(work) && std::move(sleep));
    reached->store(true);
}

TEST(RuntimeBlocking, ReturnsTheJobsValue) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    const auto result = block_on(*rt, compute(rt.get(), 41));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 42);

    const auto owned = block_on(*rt, move_only_data(rt.get()));
    ASSERT_TRUE(owned.has_value());
    EXPECT_EQ(*owned, "owned by the job");

    auto ran = flag();
    EXPECT_TRUE(block_on(*rt, nothing(rt.get(), ran)).has_value());
    EXPECT_TRUE(ran->load());
}

TEST(RuntimeBlocking, AThrowingJobGivesTheTaskError) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    // Must exist before the job runs, or the logged error would be missed.
    log::Capture capture;
    const auto result = block_on(*rt, throwing(rt.get()));
    ASSERT_FALSE(result.has_value());
    const auto* task = result.error().get_if<InfraError::Task>();
    ASSERT_NE(task, nullptr);
    // The displayed text stays general; what the exception said is kept in the error's source,
    // checked next.
    EXPECT_EQ(result.error().display(), "background task did not complete");
    EXPECT_NE(task->source.message.find("disk on fire"), std::string::npos) << task->source.message;
    bool logged = false;
    for (const auto& event : capture.events()) {
        logged = logged || (event.level == log::Level::Error && event.target == "zendrift_infra::runtime");
    }
    EXPECT_TRUE(logged);
}

TEST(RuntimeBlocking, AnAbortedAwaiterEndsAtOnceWhileTheJobRunsToItsEnd) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    auto gate = std::make_shared<Gate>();
    auto job_started = flag();
    auto job_finished = flag();
    auto after_await = flag();
    auto handle = rt->spawn(gated(rt.get(), gate, job_started, job_finished, after_await));
    // The abort must come after the job has started: a task aborted before its hand-over would not
    // run the job at all.
    ASSERT_TRUE(eventually([&] { return job_started->load(); }));

    handle.abort();
    // The task ends while the job is still held at the gate.
    const auto result = handle.wait();
    EXPECT_FALSE(result.has_value());
    // The gate is still closed, so the wait above cannot have ended because the job did.
    EXPECT_FALSE(job_finished->load());
    EXPECT_FALSE(after_await->load());

    gate->open();
    EXPECT_TRUE(eventually([&] { return job_finished->load(); }));
    EXPECT_TRUE(eventually([&] { return rt->blocking_stats().busy == 0; }));
    // Looked at again once the pool is idle: the late end of the job must not resume the aborted
    // task.
    EXPECT_FALSE(after_await->load());
}

TEST(RuntimeBlocking, ATimeOutOverAJobEndsTheWaitButNotTheJob) {
    auto clock = std::make_shared<testing_support::TestClock>();
    auto rt = make_runtime({.clock = clock});
    ASSERT_TRUE(rt);
    auto gate = std::make_shared<Gate>();
    auto job_finished = flag();
    auto racing = rt->spawn(job_or_timeout(rt.get(), gate, job_finished));
    // Both sides must be in place before the clock moves. A sleep that began after the advance
    // would count its 20 ms from the new time and, with nobody moving the clock again, never end.
    ASSERT_TRUE(eventually([&] { return clock->sleepers() == 1 && rt->blocking_stats().busy == 1; }));
    clock->advance(20ms);
    const auto winner = racing.wait();
    ASSERT_TRUE(winner.has_value());
    EXPECT_EQ(*winner, 1u);
    EXPECT_FALSE(job_finished->load());
    gate->open();
    EXPECT_TRUE(eventually([&] { return job_finished->load(); }));
}

TEST(RuntimeBlocking, AbortReachesEveryWaitOfAConcurrentGroup) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    auto gate = std::make_shared<Gate>();
    auto started = flag();
    auto reached = flag();
    auto handle = rt->spawn(two_waits(rt.get(), gate, started, reached));
    ASSERT_TRUE(eventually([&] { return started->load() && rt->blocking_stats().busy == 1; }));
    handle.abort();
    // Returning here at all shows that the hour-long sleep and the wait for the held job were both
    // ended by the abort.
    EXPECT_FALSE(handle.wait().has_value());
    EXPECT_FALSE(reached->load());
    gate->open();
    EXPECT_TRUE(eventually([&] { return rt->blocking_stats().busy == 0; }));
}

// Both ways back: going on in place after a quick job, and the post after a
// job that outlasts the inline wait (here: every job, with no inline wait).
TEST(RuntimeBlocking, TheAwaiterResumesOnItsOwnStrandNotOnABlockingThread) {
    // With no inline wait each result comes back by a post; with a generous one a quick job is
    // done before the wait runs out and the task goes on in place.
    for (const auto inline_wait : {0us, std::chrono::microseconds(testing_support::generous)}) {
        SCOPED_TRACE(inline_wait.count());
        auto rt = make_runtime({.blocking_inline_wait = inline_wait});
        ASSERT_TRUE(rt);
        // Job and awaiter race on different threads, so a single round could pass by luck.
        for (int round = 0; round < 20; ++round) {
            const Threads seen = block_on(*rt, where_things_run(rt.get()));
            EXPECT_TRUE(seen.job_on_blocking_thread);
            EXPECT_FALSE(seen.job_on_worker);
            EXPECT_TRUE(seen.resumed_on_strand);
            EXPECT_FALSE(seen.resumed_on_blocking_thread);
            EXPECT_TRUE(seen.resumed_on_worker);
            // The expected answer flips with the setting: false for 0us, true for the generous
            // wait.
            EXPECT_EQ(block_on(*rt, went_on_in_place(rt.get())), inline_wait > 0us);
        }
    }
}

// The task catches the end of its first wait and tries another hand-over:
// once aborted, it must not hand the job over.
TEST(RuntimeBlocking, AnAbortedTaskHandsNoFurtherJobOver) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    auto ran = flag();
    auto gate = std::make_shared<Gate>();
    // Everything is passed as a parameter because parameters are stored in the coroutine's frame;
    // captures would stay in the lambda object and could dangle.
    auto task = [](Runtime* rt, std::shared_ptr<Gate> gate, Flag ran) -> asio::awaitable<void> {
        try {
            auto wait = [gate] { return gate->wait(); };
            (void)co_await rt->run_blocking(std::move(wait));
        } catch (const boost::system::system_error&) {
        }
        // The exception was swallowed, so the task runs on although it is aborted. This second
        // hand-over has to stop it without queueing the job.
        auto job = [ran] { ran->store(true); };
        (void)co_await rt->run_blocking(std::move(job));
    };
    auto handle = rt->spawn(task(rt.get(), gate, ran));
    ASSERT_TRUE(eventually([&] { return rt->blocking_stats().busy == 1; }));
    handle.abort();
    EXPECT_FALSE(handle.wait().has_value());
    gate->open();
    EXPECT_TRUE(eventually([&] { return rt->blocking_stats().busy == 0; }));
    // Checked after the blocking thread became free: a job handed over would by now have run or be
    // waiting, and the queue count below rules out the latter.
    EXPECT_FALSE(ran->load());
    EXPECT_EQ(rt->blocking_stats().queued, 0u);
}

TEST(RuntimeBlocking, ThePoolGrowsBeyondTheWorkers) {
    auto rt = make_runtime({.worker_threads = 2});
    ASSERT_TRUE(rt);
    // Twenty times the number of workers. No job leaves until all 40 have arrived, so with fewer
    // threads the jobs would time out and return false.
    constexpr int jobs = 40;
    auto crowd = std::make_shared<Crowd>();
    std::vector<JoinHandle<bool>> handles;
    for (int i = 0; i < jobs; ++i) handles.push_back(rt->spawn(join_crowd(rt.get(), crowd, jobs)));
    for (auto& handle : handles) {
        const auto all_met = handle.wait();
        ASSERT_TRUE(all_met.has_value());
        EXPECT_TRUE(*all_met) << "the jobs did not all run at once";
    }
    EXPECT_GE(rt->blocking_stats().peak_threads, static_cast<std::size_t>(jobs));
    // The crowd counts jobs that overlap, which is stronger than the number of threads started.
    EXPECT_EQ(crowd->most, jobs);
}

TEST(RuntimeBlocking, ThePoolCapsAtItsLimitAndQueuesTheRest) {
    auto rt = make_runtime({.worker_threads = 2, .blocking_thread_limit = 3});
    ASSERT_TRUE(rt);
    auto crowd = std::make_shared<Crowd>();
    std::vector<JoinHandle<bool>> handles;
    // Nobody reaches 1000 arrivals: each job waits for the release.
    for (int i = 0; i < 6; ++i) handles.push_back(rt->spawn(join_crowd(rt.get(), crowd, 1000)));
    // Six jobs against a limit of three: three hold a thread and three wait in the queue.
    ASSERT_TRUE(eventually([&] { return crowd->arrivals() == 3 && rt->blocking_stats().queued == 3; }));
    // Checks that no fourth job starts within a bound.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(crowd->arrivals(), 3);
    const auto stats = rt->blocking_stats();
    EXPECT_EQ(stats.threads, 3u);
    EXPECT_EQ(stats.busy, 3u);

    crowd->release();
    for (auto& handle : handles) EXPECT_TRUE(handle.wait().has_value());
    EXPECT_EQ(crowd->arrivals(), 6);
    // The queued three ran on threads freed by the first three, so the overlap never passed the
    // limit, even after the release.
    EXPECT_EQ(crowd->most, 3);
    EXPECT_EQ(rt->blocking_stats().peak_threads, 3u);
}

TEST(RuntimeBlocking, IdleThreadsExitAfterTheKeepAlive) {
    auto rt = make_runtime({.blocking_keep_alive = 20ms});
    ASSERT_TRUE(rt);
    ASSERT_TRUE(block_on(*rt, compute(rt.get(), 1)).has_value());
    // The count drops to zero: no thread is kept in reserve once the keep-alive is over.
    EXPECT_TRUE(eventually([&] { return rt->blocking_stats().threads == 0; }));
    // A later job starts a new thread.
    const auto again = block_on(*rt, compute(rt.get(), 2));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, 3);
}

TEST(RuntimeBlocking, AnIdleThreadIsReusedWithinTheKeepAlive) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(block_on(*rt, compute(rt.get(), i)).has_value());
        // Not busy any more means waiting for work (both under the pool's lock).
        ASSERT_TRUE(eventually([&] { return rt->blocking_stats().busy == 0; }));
    }
    // Ten jobs, one thread. Each round waits for the pool to go idle, since a job arriving while
    // the thread was still finishing could start a second one.
    EXPECT_EQ(rt->blocking_stats().peak_threads, 1u);
}

// With one thread looking for work and one asleep, a burst of jobs reaches
// both without starting a third, and nothing waits for the spinner to finish.
// (The keep-alive outlasts every wait here: no time-out wakes a forgotten sleeper.)
TEST(BlockingPoolTest, ABurstReachesTheSpinningThreadAndTheSleepingOne) {
    // Declared before the pool, which waits for its jobs when it goes.
    std::array<Gate, 4> gates;
    // The jobs refer to this counter as well, so it too must outlive the pool.
    std::atomic<int> started{0};
    // The limit of four leaves room for a third thread, so a peak of two shows that the pool
    // reused its threads and was not merely capped.
    BlockingPool pool(4, 60s, 20ms);
    // Makes a job tied to one gate. Called with false the job was dropped, and it then neither
    // counts nor waits.
    auto gated = [&started](Gate& gate) {
        return [&started, &gate](bool run) noexcept {
            if (!run) return;
            ++started;
            gate.wait();
        };
    };
    pool.submit(gated(gates[0]));
    // The first job holds its thread at the gate, so this one needs a second thread; that gives
    // the two threads the rounds below work with.
    pool.submit(gated(gates[0]));
    ASSERT_TRUE(eventually([&] { return started.load() == 2; }));
    gates[0].open();
    ASSERT_TRUE(eventually([&] { return pool.stats().busy == 0; }));
    ASSERT_EQ(pool.stats().threads, 2u);

    for (std::size_t round = 1; round < gates.size(); ++round) {
        SCOPED_TRACE(round);
        // Reset while no job is busy, so a job of the round before cannot add to the new count.
        started = 0;
        // Two jobs back to back: if the pool relied on the searching thread for both, the second
        // would stay queued while the first is held at the gate and the count would stop at 1.
        pool.submit(gated(gates[round]));
        pool.submit(gated(gates[round]));
        EXPECT_TRUE(eventually([&] { return started.load() == 2; }));
        gates[round].open();
        ASSERT_TRUE(eventually([&] { return pool.stats().busy == 0; }));
        // Past the spin: both threads asleep for the next round.
        if (round == 2) {
            // Only after round 2, so round 3 starts with both threads asleep while round 2 follows
            // directly on the jobs before it.
            ASSERT_TRUE(eventually([&] { return pool.stats().sleeping == 2; }));
        }
    }
    EXPECT_EQ(pool.stats().peak_threads, 2u);
}

TEST(BlockingPoolTest, ClosingCallsTheQueuedJobsWithFalseAndRefusesNewOnes) {
    // With a limit of one thread, the held first job keeps the later ones in the queue.
    BlockingPool pool(1, 10s);
    Gate gate;
    std::atomic<int> ran{0};
    std::atomic<int> dropped{0};
    std::atomic<bool> first_started{false};
    pool.submit([&](bool run) noexcept {
        if (run) {
            first_started = true;
            gate.wait();
            ++ran;
        } else {
            ++dropped;
        }
    });
    // Without this wait the first job might still be queued at the close and be dropped with the
    // others.
    ASSERT_TRUE(eventually([&] { return first_started.load(); }));
    for (int i = 0; i < 3; ++i) pool.submit([&](bool run) noexcept { run ? ++ran : ++dropped; });
    EXPECT_EQ(pool.stats().queued, 3u);

    pool.close();
    // Read straight after the close, so the queued jobs must have been called with false before it
    // returned.
    EXPECT_EQ(dropped.load(), 3);
    pool.submit([&](bool run) noexcept { run ? ++ran : ++dropped; });
    // A job submitted after the close gets its false within submit itself and is not silently
    // lost, which takes the count from 3 to 4.
    EXPECT_EQ(dropped.load(), 4);

    // Must come before the shutdown, which waits for the running job; with the gate closed it
    // would not return.
    gate.open();
    pool.shutdown();
    // Closing does not cut off a job already running: the first one finishes normally and counts
    // as run.
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(pool.stats().threads, 0u);
}

}  // namespace
}  // namespace zendrift::runtime

// Spawning, results, abort and failures of runtime tasks.

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/system/system_error.hpp>
#include <gtest/gtest.h>

#include "infra/runtime/runtime.hpp"
#include "infra/runtime/sleep.hpp"
#include "platform/log.hpp"
#include "platform/process.hpp"
#include "support/runtime_support.hpp"

namespace zendrift::runtime {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;
using testing_support::eventually;
using testing_support::flag;
using testing_support::make_runtime;
using testing_support::Probe;
using Strand = asio::strand<asio::thread_pool::executor_type>;

// Spawns small coroutines and checks what their handles report: a value, the Task error after an
// abort, a throw or a refused spawn, and no effect from aborting a finished task. Results are
// observed through wait() on a handle, which returns failures as values, or through block_on,
// which throws them. Shared flags show how far a coroutine got, and captured log events show
// whether its end counted as a failure. State that may settle shortly after wait() returns, such
// as is_finished() or the task count, is polled with eventually().
asio::awaitable<int> answer(int value) { co_return value * 2; }

asio::awaitable<void> mark(std::shared_ptr<std::atomic<bool>> reached) {
    reached->store(true);
    co_return;
}

asio::awaitable<void> sleep_then_mark(std::shared_ptr<std::atomic<bool>> started,
                                      std::shared_ptr<std::atomic<bool>> reached, std::chrono::milliseconds length) {
    started->store(true);
    co_await sleep_for(length);
    reached->store(true);
}

asio::awaitable<void> throw_after_sleep() {
    // Suspends first, so the exception leaves a resumed coroutine and not the first run straight
    // after the spawn.
    co_await sleep_for(1ms);
    throw std::runtime_error("boom in the task");
}

asio::awaitable<bool> runs_on_its_own_strand(std::shared_ptr<Strand> seen) {
    auto executor = co_await asio::this_coro::executor;
    // The result is null if the executor wraps any other type, which the next line reports as
    // false. The pointer refers into the local executor and stays valid only while that lives.
    const Strand* strand = executor.target<Strand>();
    if (strand == nullptr) co_return false;
    *seen = *strand;
    const bool before = strand->running_in_this_thread();
    // The timer's completion has to bring the coroutine back onto the strand, so the check is made
    // on both sides of a suspension.
    co_await sleep_for(1ms);
    co_return before && strand->running_in_this_thread();
}

asio::awaitable<void> hold_probe([[maybe_unused]] Probe probe, std::shared_ptr<std::atomic<bool>> reached) {
    co_await sleep_for(1h);
    reached->store(true);
}

TEST(RuntimeTask, ASpawnedTaskRunsAndItsResultIsObserved) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    EXPECT_EQ(block_on(*rt, answer(21)), 42);

    auto handle = rt->spawn(answer(5));
    const auto result = handle.wait();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 10);
    EXPECT_TRUE(eventually([&] { return handle.is_finished(); }));

    auto reached = flag();
    auto detached = rt->spawn(mark(reached));
    EXPECT_TRUE(detached.wait().has_value());
    EXPECT_TRUE(reached->load());
}

TEST(RuntimeTask, TheDefaultWorkerPoolFollowsTheProcessorsFromTwoUpToItsLimit) {
    const struct {
        // One processor still gives 2 workers, 3 give 3, and 32 are cut to the limit. The entries
        // at 2 and at the limit itself check both edges.
        std::size_t processors, workers;
    } cases[] = {{1, 2}, {2, 2}, {3, 3}, {DEFAULT_WORKER_LIMIT, DEFAULT_WORKER_LIMIT}, {32, DEFAULT_WORKER_LIMIT}};
    for (const auto& c : cases) EXPECT_EQ(default_worker_threads(c.processors), c.workers) << c.processors;
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    // Ties the default to the processors this process may use, so the expected number differs
    // between machines.
    EXPECT_EQ(rt->worker_threads(), default_worker_threads(platform::usable_cpu_count()));
    // A count asked for is kept, past the limit too.
    for (const std::size_t asked : {std::size_t{3}, DEFAULT_WORKER_LIMIT + 2}) {
        auto chosen = make_runtime({.worker_threads = asked});
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->worker_threads(), asked);
    }
}

TEST(RuntimeTask, AZeroBlockingLimitIsAnErrorValue) {
    // Calls create() directly, since the error it returns is the thing under test.
    auto created = Runtime::create({.blocking_thread_limit = 0});
    ASSERT_FALSE(created.has_value());
    EXPECT_EQ(created.error().kind, "Runtime");
}

TEST(RuntimeTask, EachTaskRunsOnItsOwnStrand) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    // These are only places to write to: the coroutine overwrites each with the strand it ran on.
    auto first = std::make_shared<Strand>(asio::make_strand(rt->executor()));
    auto second = std::make_shared<Strand>(asio::make_strand(rt->executor()));
    EXPECT_TRUE(block_on(*rt, runs_on_its_own_strand(first)));
    EXPECT_TRUE(block_on(*rt, runs_on_its_own_strand(second)));
    // Strands are equal when they share the same state. The stored copies keep both states alive,
    // so the second task cannot have reused the first one's.
    EXPECT_NE(*first, *second);
}

TEST(RuntimeTask, AbortEndsATaskWaitingOnALongSleepPromptly) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    log::Capture capture;
    auto started = flag();
    auto reached = flag();
    const auto begin = std::chrono::steady_clock::now();
    auto handle = rt->spawn(sleep_then_mark(started, reached, 60s));
    ASSERT_TRUE(eventually([&] { return started->load(); }));

    handle.abort();
    const auto result = handle.wait();
    // The limit lies well under the 60 s sleep, so a wait that sat the sleep out would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 10s);
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().is<InfraError::Task>());
    EXPECT_FALSE(reached->load());
    EXPECT_TRUE(eventually([&] { return handle.is_finished(); }));
    // The task must also leave the runtime's count, not only complete its handle.
    EXPECT_TRUE(eventually([&] { return rt->running_tasks() == 0; }));

    // An abort is no failure: nothing at ERROR.
    for (const auto& event : capture.events()) EXPECT_NE(event.level, log::Level::Error) << event.message;
}

TEST(RuntimeTask, AbortOfAFinishedTaskOrAnEmptyHandleIsANoOp) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    auto handle = rt->spawn(answer(1));
    ASSERT_TRUE(handle.wait().has_value());
    ASSERT_TRUE(eventually([&] { return handle.is_finished(); }));
    handle.abort();
    handle.abort();
    EXPECT_TRUE(handle.is_finished());

    // A default-made handle belongs to no task. It counts as finished, so code that polls
    // is_finished() does not wait on it for ever.
    TaskHandle empty;
    empty.abort();
    EXPECT_TRUE(empty.is_finished());
    EXPECT_TRUE(empty.empty());

    // The runtime goes on.
    EXPECT_EQ(block_on(*rt, answer(4)), 8);
}

TEST(RuntimeTask, DroppingAHandleDoesNotAbortTheTask) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    auto started = flag();
    auto reached = flag();
    { auto dropped = rt->spawn(sleep_then_mark(started, reached, 20ms)); }
    // The flag is set only after the 20 ms sleep, by which time the handle is normally long gone.
    EXPECT_TRUE(eventually([&] { return reached->load(); }));
}

TEST(RuntimeTask, AThrowingTaskIsCaughtLoggedAndEnds) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    log::Capture capture;
    auto handle = rt->spawn(throw_after_sleep());
    const auto result = handle.wait();
    ASSERT_FALSE(result.has_value());
    const auto* task = result.error().get_if<InfraError::Task>();
    ASSERT_NE(task, nullptr);
    EXPECT_NE(task->source.message.find("boom in the task"), std::string::npos) << task->source.message;
    // The displayed text is general and does not name the cause. The exception's own message is
    // found only in the source checked above.
    EXPECT_EQ(result.error().display(), "background task did not complete");

    // The log event may arrive after the handle's result, so it is awaited before the events are
    // examined.
    ASSERT_TRUE(eventually([&] {
        for (const auto& event : capture.events()) {
            if (event.level == log::Level::Error && event.target == "zendrift_infra::runtime") return true;
        }
        return false;
    }));
    bool found = false;
    for (const auto& event : capture.events()) {
        if (event.level != log::Level::Error) continue;
        // Holds for each ERROR event captured, so a second error with another message fails the
        // test as well.
        EXPECT_EQ(event.message, "task failed");
        const auto* error = event.field("error");
        ASSERT_NE(error, nullptr);
        EXPECT_NE(error->value.find("boom in the task"), std::string::npos);
        found = true;
    }
    EXPECT_TRUE(found);

    // block_on rethrows the task's own exception.
    EXPECT_THROW(block_on(*rt, throw_after_sleep()), std::runtime_error);
    // A throwing task must not take a worker down with it: the same runtime still computes 2 * 2.
    EXPECT_EQ(block_on(*rt, answer(2)), 4);
}

TEST(RuntimeTask, ASpawnAfterShutdownIsRefusedAndReleasesItsCapture) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    rt->shutdown();
    EXPECT_TRUE(rt->is_shut_down());

    auto destroyed = flag();
    auto reached = flag();
    auto handle = rt->spawn(hold_probe(Probe(destroyed), reached));
    // Checked straight after the spawn: a refused coroutine is destroyed before spawn() returns,
    // not left for the runtime's destructor.
    EXPECT_TRUE(destroyed->load());
    EXPECT_TRUE(handle.is_finished());
    const auto result = handle.wait();
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().is<InfraError::Task>());
    // block_on returns the plain value and has no room for an error, so the refusal comes out as
    // an exception.
    EXPECT_THROW(block_on(*rt, answer(1)), boost::system::system_error);
    EXPECT_FALSE(reached->load());
}

TEST(RuntimeTask, BlockOnRefusesToRunOnARuntimeThread) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    auto refused = std::make_shared<std::atomic<int>>(0);
    // The raw pointer is enough because the block_on below returns only after the job has ended,
    // while rt is still in scope.
    auto job = [rt_raw = rt.get(), refused] {
        try {
            block_on(*rt_raw, answer(1));
        } catch (const std::logic_error&) {
            refused->store(1);
        }
    };
    // Everything comes in as parameters, which a coroutine copies into its frame. Captures would
    // stay in the lambda object and depend on its lifetime.
    auto check = [](Runtime* runtime, decltype(job) body) -> asio::awaitable<void> {
        // Puts the job on one of the runtime's blocking threads, where the nested block_on has to
        // throw a logic_error instead of waiting.
        auto result = co_await runtime->run_blocking(std::move(body));
        (void)result;
    };
    block_on(*rt, check(rt.get(), job));
    // Stays 0 if the nested call returned normally, so a block_on that was let through fails here.
    EXPECT_EQ(refused->load(), 1);
}

}  // namespace
}  // namespace zendrift::runtime

// Shut-down: running blocking jobs are waited for, queued ones fail with the
// Task error, tasks are cancelled and what they captured is released.

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <gtest/gtest.h>

#include "platform/log.hpp"

#include "infra/runtime/channel.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/runtime/sleep.hpp"
#include "infra/runtime/watch.hpp"
#include "support/runtime_support.hpp"

namespace zendrift::runtime {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;
using testing_support::eventually;
using testing_support::flag;
using testing_support::Gate;
using testing_support::make_runtime;
using testing_support::Probe;
using Flag = std::shared_ptr<std::atomic<bool>>;

// Brings runtimes down while tasks sleep, wait for a blocking job, or wait on a watch or a
// channel, and checks what has been released when shutdown() returns. Each holding coroutine keeps
// a Probe in its frame, whose flag tells the test that the frame is gone, while a "reached" flag
// set after the wait would show that the task carried on instead of being cancelled. Tests wait
// for a start flag, a queue count or a waiter count where shut-down has to meet a task in a known
// state. A Gate keeps a blocking job running until the test opens it.
asio::awaitable<void> sleep_holding(Probe probe, Flag started, Flag reached) {
    started->store(true);
    co_await sleep_for(1h);
    (void)probe;
    reached->store(true);
}

asio::awaitable<void> blocking_holding(Runtime* rt, Probe probe, std::shared_ptr<Gate> gate, Flag job_started,
                                       Flag job_finished) {
    // The job captures the gate and the flags but not the probe. The probe can therefore go with
    // the cancelled coroutine while the job is still running on its thread.
    auto job = [gate, job_started, job_finished] {
        job_started->store(true);
        gate->wait();
        job_finished->store(true);
    };
    auto result = co_await rt->run_blocking(std::move(job));
    (void)result;
    (void)probe;
}

// Unscoped with an int base, so the values go into an atomic<int> without casts. None is the start
// value and means that no outcome has been seen.
enum Outcome : int { None, Value, TaskError, Thrown };

asio::awaitable<void> queued_job(Runtime* rt, std::shared_ptr<std::atomic<int>> outcome, Flag job_ran) {
    auto job = [job_ran] { job_ran->store(true); };
    try {
        auto result = co_await rt->run_blocking(std::move(job));
        // An error of another kind is stored as None, which the test cannot tell from "not ended
        // yet", so its wait for an outcome then fails.
        outcome->store(result.has_value() ? Value : (result.error().is<InfraError::Task>() ? TaskError : None));
    } catch (...) {
        // Kept apart from TaskError, so that an awaiter unwound by cancellation is not mistaken
        // for one that was handed the error as a value.
        outcome->store(Thrown);
    }
}

asio::awaitable<void> watch_holding(Watch<int> watch, Probe probe) {
    // The watch starts at 0 and no test sets it, so this condition stays false and only
    // cancellation can end the wait.
    auto never = [](const int& value) { return value < 0; };
    const int value = co_await watch.wait_until(never);
    (void)value;
    (void)probe;
}

asio::awaitable<void> receive_holding(Receiver<int> receiver, Probe probe, Flag started) {
    started->store(true);
    auto value = co_await receiver.receive();
    (void)value;
    (void)probe;
}

// A wait that no cancellation reaches (its slot is an empty one).
asio::awaitable<void> deaf_wait(Probe probe, Flag started, Flag reached) {
    auto executor = co_await asio::this_coro::executor;
    asio::steady_timer timer(executor, 1h);
    // The slot bound here takes the place of the one the coroutine would hand to the timer, so a
    // cancellation of the task never reaches the wait.
    auto deaf = asio::bind_cancellation_slot(asio::cancellation_slot(), asio::use_awaitable);
    started->store(true);
    co_await timer.async_wait(deaf);
    (void)probe;
    reached->store(true);
}

TEST(RuntimeShutdown, CancelsASleepingTaskAndReleasesWhatItCaptured) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    auto destroyed = flag();
    auto started = flag();
    auto reached = flag();
    auto handle = rt->spawn(sleep_holding(Probe(destroyed), started, reached));
    ASSERT_TRUE(eventually([&] { return started->load(); }));

    const auto begin = std::chrono::steady_clock::now();
    rt->shutdown();
    // The bound is generous for slow machines yet far below the one hour sleep, so passing it
    // means the sleep was cut short.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 5s);
    // Read without eventually(): the frame must already be gone when shutdown() returns, not some
    // time later.
    EXPECT_TRUE(destroyed->load());
    EXPECT_FALSE(reached->load());
    EXPECT_TRUE(handle.is_finished());
    EXPECT_FALSE(handle.wait().has_value());
    EXPECT_EQ(rt->running_tasks(), 0u);
    handle.abort();  // after shut-down: nothing to do
}

TEST(RuntimeShutdown, WaitsForARunningBlockingJob) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    auto gate = std::make_shared<Gate>();
    auto destroyed = flag();
    auto job_started = flag();
    auto job_finished = flag();
    auto handle = rt->spawn(blocking_holding(rt.get(), Probe(destroyed), gate, job_started, job_finished));
    ASSERT_TRUE(eventually([&] { return job_started->load(); }));

    std::atomic<bool> returned{false};
    std::atomic<bool> finished_when_returned{false};
    // shutdown() blocks until the job ends, and the job ends only when this test opens the gate,
    // so the call needs a thread of its own.
    std::thread stopper([&] {
        rt->shutdown();
        // Sampled before "returned" is set, so it records whether the job had finished at the
        // moment shutdown() came back.
        finished_when_returned = job_finished->load();
        returned = true;
    });
    // The awaiting task is cancelled at once; the statement is not cut off.
    EXPECT_TRUE(eventually([&] { return destroyed->load(); }));
    // Checks that the shut-down does not return within a bound while the job runs.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(returned.load());

    // Has to come before the join: the stopper waits for the job and the job waits for the gate.
    gate->open();
    stopper.join();
    EXPECT_TRUE(returned.load());
    EXPECT_TRUE(finished_when_returned.load());
    EXPECT_TRUE(handle.is_finished());
}

TEST(RuntimeShutdown, QueuedBlockingJobsNeverRunAndTheirAwaitersGetTheTaskError) {
    // With a single blocking thread, the gated job occupies it and the next job can only queue.
    auto rt = make_runtime({.blocking_thread_limit = 1});
    ASSERT_TRUE(rt);
    auto gate = std::make_shared<Gate>();
    auto job_started = flag();
    auto job_finished = flag();
    auto first = rt->spawn(blocking_holding(rt.get(), Probe(flag()), gate, job_started, job_finished));
    // Without this wait the second job might take the only thread, and then nothing would be
    // queued behind a running job.
    ASSERT_TRUE(eventually([&] { return job_started->load(); }));

    auto outcome = std::make_shared<std::atomic<int>>(None);
    auto job_ran = flag();
    auto second = rt->spawn(queued_job(rt.get(), outcome, job_ran));
    ASSERT_TRUE(eventually([&] { return rt->blocking_stats().queued == 1; }));

    std::thread stopper([&] { rt->shutdown(); });
    // Without waiting for the running job.
    EXPECT_TRUE(eventually([&] { return outcome->load() != None; }));
    // The gate is still closed here, so the queued job's awaiter got its error while the first job
    // was still running.
    EXPECT_EQ(outcome->load(), TaskError);
    gate->open();
    stopper.join();
    EXPECT_FALSE(job_ran->load());
    EXPECT_TRUE(job_finished->load());
}

TEST(RuntimeShutdown, ReleasesTasksWaitingOnAWatchOrAChannel) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    Watch<int> watch(0);
    auto watch_probe = flag();
    auto receive_probe = flag();
    auto [sender, receiver] = make_channel<int>(rt->executor(), 2);
    auto waiting_on_watch = rt->spawn(watch_holding(watch, Probe(watch_probe)));
    auto receiving = flag();
    auto waiting_on_channel = rt->spawn(receive_holding(std::move(receiver), Probe(receive_probe), receiving));
    // The coroutine works on a copy of the watch, yet its wait is counted here, so copies share
    // one state.
    ASSERT_TRUE(eventually([&] { return watch.waiting() == 1 && receiving->load(); }));

    rt->shutdown();
    EXPECT_TRUE(watch_probe->load());
    EXPECT_TRUE(receive_probe->load());
    EXPECT_EQ(watch.waiting(), 0u);
    // The receiver was destroyed with its task's frame, so the channel refuses values although
    // both slots are free.
    EXPECT_FALSE(sender.try_send(1));
    sender = Sender<int>{};  // the channel goes before the runtime
}

TEST(RuntimeShutdown, DropsATaskThatIgnoresCancellationAfterTheGrace) {
    // A short grace keeps the test quick: the timer runs for an hour and ignores the cancel, so
    // shutdown() uses up the whole 50 ms before it drops the task.
    auto rt = make_runtime({.shutdown_grace = std::chrono::milliseconds(50)});
    ASSERT_TRUE(rt);
    log::Capture capture;
    auto destroyed = flag();
    auto started = flag();
    auto reached = flag();
    auto handle = rt->spawn(deaf_wait(Probe(destroyed), started, reached));
    ASSERT_TRUE(eventually([&] { return started->load(); }));

    rt->shutdown();
    EXPECT_TRUE(destroyed->load());
    EXPECT_FALSE(reached->load());
    EXPECT_TRUE(handle.is_finished());
    // A task that was dropped rather than unwound must still complete its handle, or this wait
    // would never return.
    const auto result = handle.wait();
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().is<InfraError::Task>());
    bool warned = false;
    for (const auto& event : capture.events()) {
        warned = warned || (event.level == log::Level::Warn && event.target == "zendrift_infra::runtime");
    }
    EXPECT_TRUE(warned);
}

TEST(RuntimeShutdown, IsIdempotentAndRunsFromTheDestructor) {
    auto destroyed = flag();
    auto started = flag();
    auto reached = flag();
    {
        auto rt = make_runtime();
        ASSERT_TRUE(rt);
        // The handle is destroyed before the runtime at the end of the scope, and dropping a
        // handle aborts nothing, so the release must come from the runtime's destructor.
        auto handle = rt->spawn(sleep_holding(Probe(destroyed), started, reached));
        ASSERT_TRUE(eventually([&] { return started->load(); }));
    }
    EXPECT_TRUE(destroyed->load());
    EXPECT_FALSE(reached->load());

    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    rt->shutdown();
    rt->shutdown();
    EXPECT_TRUE(rt->is_shut_down());
}

TEST(RuntimeShutdown, ManyTasksInFlightAreAllReleased) {
    auto rt = make_runtime({.worker_threads = 4});
    ASSERT_TRUE(rt);
    constexpr int count = 200;
    std::vector<Flag> probes;
    std::vector<JoinHandle<void>> handles;
    for (int i = 0; i < count; ++i) {
        probes.push_back(flag());
        // No start is awaited, so shut-down may meet tasks already asleep and others not yet
        // begun. Both kinds have to release their probe.
        handles.push_back(rt->spawn(sleep_holding(Probe(probes.back()), flag(), flag())));
    }
    rt->shutdown();
    for (const auto& probe : probes) EXPECT_TRUE(probe->load());
    for (auto& handle : handles) EXPECT_TRUE(handle.is_finished());
}

}  // namespace
}  // namespace zendrift::runtime

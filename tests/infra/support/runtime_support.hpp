#pragma once
// Helpers of the runtime tests: a runtime that fails the test when it cannot
// start, the check that a test left no work on it, a gate that blocking jobs
// wait on, a probe that reports its destruction, and polling with a generous
// limit instead of tight timings.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "infra/runtime/runtime.hpp"

namespace zendrift::testing_support {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds generous = 10s;

inline std::shared_ptr<runtime::Runtime> make_runtime(runtime::RuntimeOptions options = {}) {
    auto created = runtime::Runtime::create(options);
    EXPECT_TRUE(created.has_value()) << (created ? "" : created.error().message);
    return created ? *created : nullptr;
}

template <class Pred>
bool eventually(Pred pred, std::chrono::milliseconds limit = generous);

// Whether every task of `rt` ends and its blocking pool runs and holds no job
// within `limit`. A test's fixture asks it at the end: work still there would
// only be ended by the shut-down, hiding that the test never waited for it
// (an answer still held, a sleep on a clock that was never moved).
inline ::testing::AssertionResult leaves_no_work(const runtime::Runtime& rt, std::chrono::milliseconds limit = generous) {
    const auto idle = [&] {
        const runtime::BlockingPool::Stats blocking = rt.blocking_stats();
        return rt.running_tasks() == 0 && blocking.busy == 0 && blocking.queued == 0;
    };
    if (eventually(idle, limit)) return ::testing::AssertionSuccess();
    const runtime::BlockingPool::Stats blocking = rt.blocking_stats();
    return ::testing::AssertionFailure() << "work left on the runtime: " << rt.running_tasks() << " tasks running, "
                                         << blocking.busy << " blocking jobs running, " << blocking.queued
                                         << " queued";
}

// Declared as a fixture's last member, so destroyed first: checks that the
// test left no work on the runtime, then shuts it down while the fixture
// still holds it. A worker finishing a handler may hold the last client (and
// through it the runtime) after the test body ends; dropped there, the
// runtime could not join its own thread.
class ShutDownFirst {
public:
    explicit ShutDownFirst(const std::shared_ptr<runtime::Runtime>& runtime) : runtime_(runtime) {}
    ShutDownFirst(const ShutDownFirst&) = delete;
    ShutDownFirst& operator=(const ShutDownFirst&) = delete;
    ~ShutDownFirst() {
        if (!runtime_) return;
        if (!runtime_->is_shut_down()) {
            EXPECT_TRUE(leaves_no_work(*runtime_));
        }
        runtime_->shutdown();
    }

private:
    std::shared_ptr<runtime::Runtime> runtime_;
};

// Opened once by the test; jobs wait on it (never longer than `generous`).
class Gate {
public:
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    bool wait(std::chrono::milliseconds limit = generous) {
        std::unique_lock lock(mutex_);
        return opened_.wait_for(lock, limit, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

template <class Pred>
bool eventually(Pred pred, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Polls: what the tests wait on here signals nobody.
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Captured by a task; sets its flag when the task's frame lets go of it.
class Probe {
public:
    explicit Probe(std::shared_ptr<std::atomic<bool>> destroyed) : destroyed_(std::move(destroyed)) {}
    Probe(Probe&& other) noexcept : destroyed_(std::move(other.destroyed_)) {}
    Probe& operator=(Probe&&) = delete;
    ~Probe() {
        if (destroyed_) destroyed_->store(true);
    }

private:
    std::shared_ptr<std::atomic<bool>> destroyed_;
};

inline std::shared_ptr<std::atomic<bool>> flag() { return std::make_shared<std::atomic<bool>>(false); }

}  // namespace zendrift::testing_support

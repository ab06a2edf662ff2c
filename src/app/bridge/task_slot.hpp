#pragma once
// Latest request wins: a slot holds the task started last for one kind of
// load, and a counter whose value is the current request number. A result is
// shown only while its ticket is still current.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include <boost/asio/awaitable.hpp>

#include "infra/runtime/runtime.hpp"

namespace zendrift::app {

using RequestCounter = std::shared_ptr<std::atomic<std::uint64_t>>;

// The request number a task was given, with the counter it came from.
struct RequestTicket {
    RequestCounter counter;
    std::uint64_t number = 0;

    bool current() const { return counter && counter->load(std::memory_order_acquire) == number; }
};

class TaskSlot {
public:
    TaskSlot() = default;
    TaskSlot(const TaskSlot&) = delete;
    TaskSlot& operator=(const TaskSlot&) = delete;

    // Interface thread. `make_task(ticket)` gives the task's awaitable; the
    // number is taken before the spawn so that no result of the new task can
    // carry an older one, and the old task is aborted only once the new one
    // is stored. The counter moves once per start.
    template <class MakeTask>
    void start(runtime::Runtime& runtime, MakeTask&& make_task) {
        RequestTicket ticket{counter_, counter_->fetch_add(1, std::memory_order_acq_rel) + 1};
        boost::asio::awaitable<void> task = std::forward<MakeTask>(make_task)(std::move(ticket));
        runtime::TaskHandle started = runtime.spawn(std::move(task));
        runtime::TaskHandle previous;
        {
            std::lock_guard lock(mutex_);
            previous = std::exchange(handle_, std::move(started));
        }
        previous.abort();
    }

    // Makes every result in flight stale and stops the stored task.
    void abort() {
        counter_->fetch_add(1, std::memory_order_acq_rel);
        runtime::TaskHandle previous;
        {
            std::lock_guard lock(mutex_);
            previous = std::exchange(handle_, runtime::TaskHandle{});
        }
        previous.abort();
    }

    // Whether the task stored last has ended, or none is stored: what it
    // posted is then all in the interface's queue.
    bool idle() const {
        std::lock_guard lock(mutex_);
        return handle_.is_finished();
    }

    const RequestCounter& counter() const { return counter_; }
    std::uint64_t current_number() const { return counter_->load(std::memory_order_acquire); }

private:
    RequestCounter counter_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    mutable std::mutex mutex_;
    runtime::TaskHandle handle_;
};

}  // namespace zendrift::app

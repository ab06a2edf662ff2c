/*
 * Runs queued tasks one at a time: queue appends under the lock and spawns a drain only when none
 * is active, and that drain takes and awaits tasks until the list is empty.
 */
#include "app/bridge/serial_tasks.hpp"

#include <utility>

namespace zendrift::app {

struct SerialTasks::State {
    std::mutex mutex;
    std::deque<Task> pending;  // guarded by mutex
    bool draining = false;     // guarded by mutex: one drain task runs `pending`
};

namespace {

boost::asio::awaitable<void> drain(std::shared_ptr<SerialTasks::State> state) {
    while (true) {
        SerialTasks::Task next;
        {
            std::lock_guard lock(state->mutex);
            if (state->pending.empty()) {
                // Cleared under the same lock that found the list empty, so a task queued right
                // after sees false and spawns a new drain.
                state->draining = false;
                co_return;
            }
            next = std::move(state->pending.front());
            state->pending.pop_front();
        }
        // `next` has to outlive the await: a coroutine lambda reads its captures from the closure.
        boost::asio::awaitable<void> running = next();
        co_await std::move(running);
    }
}

}  // namespace

SerialTasks::SerialTasks() : state_(std::make_shared<State>()) {}

void SerialTasks::queue(runtime::Runtime& runtime, Task task) {
    {
        std::lock_guard lock(state_->mutex);
        state_->pending.push_back(std::move(task));
        if (std::exchange(state_->draining, true)) return;
    }
    boost::asio::awaitable<void> draining = drain(state_);
    runtime.spawn(std::move(draining));
}

}  // namespace zendrift::app

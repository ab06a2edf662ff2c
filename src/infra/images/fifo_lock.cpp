#include "infra/images/fifo_lock.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "infra/runtime/wakeup.hpp"

namespace zendrift::images {

struct FifoLock::State {
    mutable std::mutex mutex;
    bool locked = false;
    std::uint64_t next_id = 0;
    std::deque<std::pair<std::uint64_t, std::shared_ptr<runtime::detail::Wakeup>>> waiters;
};

FifoLock::FifoLock() : state_(std::make_shared<State>()) {}

bool FifoLock::try_lock() {
    std::lock_guard guard(state_->mutex);
    if (state_->locked) return false;
    state_->locked = true;
    return true;
}

std::size_t FifoLock::waiting() const {
    std::lock_guard guard(state_->mutex);
    return state_->waiters.size();
}

boost::asio::awaitable<void> FifoLock::lock() {
    if (try_lock()) co_return;

    auto wakeup = std::make_shared<runtime::detail::Wakeup>();
    std::uint64_t id = 0;
    {
        std::lock_guard guard(state_->mutex);
        id = state_->next_id++;
    }
    std::weak_ptr<State> weak_state = state_;
    wakeup->on_cancel([weak_state, id] {
        if (auto state = weak_state.lock()) {
            std::lock_guard guard(state->mutex);
            std::erase_if(state->waiters, [id](const auto& waiter) { return waiter.first == id; });
        }
    });
    // Queued only once armed, and the lock re-checked under the same mutex,
    // so an unlock in between is never missed.
    std::move_only_function<void()> start = [weak_state, wakeup, id] {
        auto state = weak_state.lock();
        if (!state) return;
        std::unique_lock guard(state->mutex);
        if (!state->locked) {
            state->locked = true;
            guard.unlock();
            wakeup->fire();
            return;
        }
        state->waiters.emplace_back(id, wakeup);
    };
    co_await runtime::detail::await_wakeup(wakeup, std::move(start));
}

void FifoLock::unlock() {
    while (true) {
        std::shared_ptr<runtime::detail::Wakeup> next;
        {
            std::lock_guard guard(state_->mutex);
            if (state_->waiters.empty()) {
                state_->locked = false;
                return;
            }
            next = std::move(state_->waiters.front().second);
            state_->waiters.pop_front();
        }
        // Stays locked for the waiter; one that was cancelled meanwhile loses
        // the race inside fire() and the next in line is tried.
        if (next->fire()) return;
    }
}

}  // namespace zendrift::images

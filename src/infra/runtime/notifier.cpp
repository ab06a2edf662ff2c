/*
 * Keeps a version counter and the waiting coroutines in one shared state under one mutex. A waiter
 * passes the version it last saw and is listed only while the counter is not past it; notify()
 * bumps the counter and fires the whole list. Read version() before checking a condition, so that
 * a change in between ends the wait at once.
 */
#include "infra/runtime/notifier.hpp"

#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "infra/runtime/wakeup.hpp"

namespace zendrift::runtime::detail {

struct Notifier::State {
    mutable std::mutex mutex;
    std::uint64_t version = 0;
    std::uint64_t next_id = 0;
    // A node container: erasing never moves the other waiters.
    std::map<std::uint64_t, std::shared_ptr<Wakeup>> waiters;
};

Notifier::Notifier() : state_(std::make_shared<State>()) {}

std::uint64_t Notifier::version() const {
    std::lock_guard lock(state_->mutex);
    return state_->version;
}

void Notifier::notify() {
    std::map<std::uint64_t, std::shared_ptr<Wakeup>> waiters;
    {
        std::lock_guard lock(state_->mutex);
        ++state_->version;
        // Emptying the list under the lock lets the wakeups fire outside it; a resumed waiter must
        // call wait_past() again for later versions.
        waiters.swap(state_->waiters);
    }
    for (auto& [id, wakeup] : waiters) wakeup->fire();
}

std::size_t Notifier::waiting() const {
    std::lock_guard lock(state_->mutex);
    return state_->waiters.size();
}

boost::asio::awaitable<void> Notifier::wait_past(std::uint64_t seen) const {
    std::shared_ptr<State> state = state_;
    std::uint64_t id = 0;
    {
        std::lock_guard lock(state->mutex);
        if (state->version > seen) co_return;
        id = state->next_id++;
    }
    auto wakeup = std::make_shared<Wakeup>();
    // Weak because the state's list owns the wakeup: a strong reference in its cancel handler
    // could keep both alive.
    std::weak_ptr<State> weak_state = state;
    wakeup->on_cancel([weak_state, id] {
        if (auto locked = weak_state.lock()) {
            std::lock_guard lock(locked->mutex);
            locked->waiters.erase(id);
        }
    });
    // Registration and the version check happen under one lock, so a notify
    // between the check above and here is not missed.
    std::move_only_function<void()> start = [state, wakeup, seen, id] {
        std::unique_lock lock(state->mutex);
        if (state->version > seen) {
            lock.unlock();
            wakeup->fire();
            return;
        }
        state->waiters.emplace(id, wakeup);
    };
    co_await await_wakeup(wakeup, std::move(start));
}

}  // namespace zendrift::runtime::detail

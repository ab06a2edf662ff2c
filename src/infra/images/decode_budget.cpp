#include "infra/images/decode_budget.hpp"

#include <deque>
#include <functional>
#include <utility>
#include <mutex>
#include <vector>

#include "infra/runtime/wakeup.hpp"

namespace zendrift::images {

struct DecodeBudget::State {
    explicit State(std::uint64_t capacity_) : capacity(capacity_) {}

    struct Waiter {
        std::uint64_t id;
        std::uint64_t bytes;
        std::shared_ptr<runtime::detail::Wakeup> wakeup;
    };

    const std::uint64_t capacity;
    mutable std::mutex mutex;
    std::uint64_t reserved = 0;
    std::uint64_t next_id = 0;
    std::deque<Waiter> waiters;

    using Woken = std::vector<Waiter>;

    // Reserves for the waiters at the head of the queue that fit now. Called
    // with the mutex held; the caller wakes them once it is unlocked.
    void grant_heads(Woken& woken) {
        while (!waiters.empty() && reserved + waiters.front().bytes <= capacity) {
            reserved += waiters.front().bytes;
            woken.push_back(std::move(waiters.front()));
            waiters.pop_front();
        }
    }

    // A waiter cancelled between its grant and its wakeup owns nothing: its
    // bytes go back at once, perhaps to the next in line.
    void wake(Woken& woken) {
        for (Waiter& waiter : woken) {
            if (!waiter.wakeup->fire()) give_back(waiter.bytes);
        }
    }

    void give_back(std::uint64_t bytes) {
        Woken woken;
        {
            const std::lock_guard lock(mutex);
            reserved -= bytes;
            grant_heads(woken);
        }
        wake(woken);
    }
};

DecodeBudget::DecodeBudget(std::uint64_t capacity) : state_(std::make_shared<State>(capacity)) {}

DecodeBudget::Grant::~Grant() {
    if (state_ && bytes_ > 0) state_->give_back(bytes_);
}

boost::asio::awaitable<std::optional<DecodeBudget::Grant>> DecodeBudget::reserve(std::uint64_t bytes) {
    if (bytes > state_->capacity) co_return std::nullopt;
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->waiters.empty() && state_->reserved + bytes <= state_->capacity) {
            state_->reserved += bytes;
            co_return Grant(state_, bytes);
        }
    }

    auto wakeup = std::make_shared<runtime::detail::Wakeup>();
    std::uint64_t id = 0;
    {
        const std::lock_guard lock(state_->mutex);
        id = state_->next_id++;
    }
    // Leaving the queue may let the waiters behind it through. A waiter
    // already granted is no longer queued; wake() returns its bytes.
    std::weak_ptr<State> weak_state = state_;
    wakeup->on_cancel([weak_state, id] {
        auto state = weak_state.lock();
        if (!state) return;
        State::Woken woken;
        {
            const std::lock_guard lock(state->mutex);
            std::erase_if(state->waiters, [id](const State::Waiter& waiter) { return waiter.id == id; });
            state->grant_heads(woken);
        }
        state->wake(woken);
    });
    // Queued only once armed, and the room re-checked under the same mutex,
    // so a grant released in between is never missed.
    std::move_only_function<void()> start = [weak_state, wakeup, id, bytes] {
        auto state = weak_state.lock();
        if (!state) return;
        std::unique_lock lock(state->mutex);
        if (state->waiters.empty() && state->reserved + bytes <= state->capacity) {
            state->reserved += bytes;
            lock.unlock();
            if (!wakeup->fire()) state->give_back(bytes);
            return;
        }
        state->waiters.push_back(State::Waiter{id, bytes, wakeup});
    };
    co_await runtime::detail::await_wakeup(wakeup, std::move(start));
    co_return Grant(state_, bytes);
}

std::uint64_t DecodeBudget::capacity() const { return state_->capacity; }

std::uint64_t DecodeBudget::reserved() const {
    const std::lock_guard lock(state_->mutex);
    return state_->reserved;
}

std::size_t DecodeBudget::waiting() const {
    const std::lock_guard lock(state_->mutex);
    return state_->waiters.size();
}

DecodeBudget& process_decode_budget() {
    static DecodeBudget budget(decode_budget_bytes);
    return budget;
}

}  // namespace zendrift::images

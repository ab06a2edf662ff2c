#pragma once
// An asynchronous mutual-exclusion lock: a waiting task is suspended, not its
// thread, and waiters are served in arrival order. Aborting a waiting task
// takes it out of the queue; a task that was granted the lock must unlock it.

#include <cstddef>
#include <memory>
#include <utility>

#include <boost/asio/awaitable.hpp>

namespace zendrift::runtime::detail {
class Wakeup;
}

namespace zendrift::images {

class FifoLock {
public:
    FifoLock();
    FifoLock(const FifoLock&) = delete;
    FifoLock& operator=(const FifoLock&) = delete;

    // Returns holding the lock; throws operation_aborted when the task is
    // aborted while it waits (it then holds nothing).
    boost::asio::awaitable<void> lock();

    // Hands the lock to the longest waiter, or frees it.
    void unlock();

    bool try_lock();
    std::size_t waiting() const;

    // Unlocks when it goes out of scope, whether the task returns or unwinds.
    class Holder {
    public:
        explicit Holder(FifoLock& lock) : lock_(&lock) {}
        Holder(Holder&& other) noexcept : lock_(std::exchange(other.lock_, nullptr)) {}
        Holder& operator=(Holder&&) = delete;
        ~Holder() { release(); }
        void release() {
            if (lock_ != nullptr) std::exchange(lock_, nullptr)->unlock();
        }

    private:
        FifoLock* lock_;
    };

    struct State;

private:
    // Waiters refer to the state weakly, so they never keep the lock alive.
    std::shared_ptr<State> state_;
};

}  // namespace zendrift::images

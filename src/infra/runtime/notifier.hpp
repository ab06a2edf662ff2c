#pragma once
// A version counter that coroutines can wait on: notify() bumps it and
// resumes every waiter. The building block of Watch, of Channel's room for
// senders and of task joins. Copies share one counter.

#include <cstddef>
#include <cstdint>
#include <memory>

#include <boost/asio/awaitable.hpp>

namespace zendrift::runtime::detail {

class Notifier {
public:
    Notifier();

    std::uint64_t version() const;

    // Bumps the version and resumes every waiter (each on its own executor).
    void notify();

    // Returns once the version is past `seen` (at once when it already is).
    // Cancellation-aware: an aborted waiter ends with operation_aborted and
    // is removed from the list.
    boost::asio::awaitable<void> wait_past(std::uint64_t seen) const;

    // How many coroutines are waiting now.
    std::size_t waiting() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace zendrift::runtime::detail

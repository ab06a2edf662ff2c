#pragma once
// Timers for coroutines on the runtime, on the runtime's clock (the
// monotonic one in the program; see clock.hpp).

#include <chrono>

#include <boost/asio/awaitable.hpp>

namespace zendrift::runtime {

// Resumes after `duration` on the runtime's clock. Cancellation-aware: an
// aborted task's sleep ends at once with operation_aborted.
boost::asio::awaitable<void> sleep_for(std::chrono::steady_clock::duration duration);

boost::asio::awaitable<void> sleep_until(std::chrono::steady_clock::time_point deadline);

}  // namespace zendrift::runtime

/*
 * Suspends a coroutine until a deadline on the clock found through its own executor.
 */
#include "infra/runtime/sleep.hpp"

#include <boost/asio/this_coro.hpp>

#include "infra/runtime/clock.hpp"

namespace zendrift::runtime {

namespace asio = boost::asio;

asio::awaitable<void> sleep_until(std::chrono::steady_clock::time_point deadline) {
    auto executor = co_await asio::this_coro::executor;
    auto waiting = clock_of(executor).wait_until(deadline);
    co_await std::move(waiting);
}

asio::awaitable<void> sleep_for(std::chrono::steady_clock::duration duration) {
    auto executor = co_await asio::this_coro::executor;
    Clock& clock = clock_of(executor);
    // The clock that waits also gives the start: with now() at 100 s, a 5 s duration waits until
    // 105 s.
    auto waiting = clock.wait_until(clock.now() + duration);
    co_await std::move(waiting);
}

}  // namespace zendrift::runtime

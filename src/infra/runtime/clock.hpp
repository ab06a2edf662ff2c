#pragma once
// The time the runtime's timers read. The program runs on the monotonic
// clock; a test gives its runtime a clock of its own and moves it, so that a
// pause of the program passes when the test says and not after real time.
//
//   auto clock = std::make_shared<TestClock>();
//   auto runtime = Runtime::create({.clock = clock});
//   ... a task calls co_await runtime::sleep_for(300ms) ...
//   clock->advance(300ms);  // the task goes on

#include <chrono>
#include <memory>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

namespace zendrift::runtime {

class Clock {
public:
    using time_point = std::chrono::steady_clock::time_point;
    using duration = std::chrono::steady_clock::duration;

    virtual ~Clock() = default;
    virtual time_point now() const = 0;
    // Resumes the calling coroutine once now() has reached `deadline` (at once
    // when it has). A terminal cancellation ends it at once with operation_aborted.
    virtual boost::asio::awaitable<void> wait_until(time_point deadline) = 0;
};

// std::chrono::steady_clock with Asio's timers.
std::shared_ptr<Clock> steady_clock();

// The clock of the runtime whose workers `executor` runs on; the steady clock
// for any other executor.
Clock& clock_of(const boost::asio::any_io_executor& executor);

namespace detail {
// Makes `clock` the one that clock_of gives for the executors of `context`.
void attach_clock(boost::asio::execution_context& context, std::shared_ptr<Clock> clock);
}  // namespace detail

}  // namespace zendrift::runtime

#pragma once
// A clock for a test's runtime that stands still until the test moves it:
// a task's sleep ends when the test advances the clock past its deadline,
// never because real time passed.
//
//   auto clock = std::make_shared<TestClock>();
//   auto runtime = make_runtime({.clock = clock});
//   ... start what sleeps 300 ms ...
//   ASSERT_TRUE(eventually([&] { return clock->sleepers() == 1; }));
//   clock->advance(299ms);  // still asleep: clock->sleepers() == 1
//   clock->advance(1ms);    // resumed

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "infra/runtime/clock.hpp"

namespace zendrift::testing_support {

class TestClock final : public runtime::Clock {
public:
    TestClock();

    time_point now() const override;
    boost::asio::awaitable<void> wait_until(time_point deadline) override;

    // Moves the time on by `step` and resumes, in the order of their
    // deadlines, the sleeps due by then. They go on on their own executors,
    // after this returns.
    void advance(duration step);
    // Sleeps waiting for the clock now (those aborted have left).
    std::size_t sleepers() const;
    // The earliest deadline among them.
    std::optional<time_point> next_deadline() const;

    struct Sleeps;

private:
    std::shared_ptr<Sleeps> sleeps_;
};

}  // namespace zendrift::testing_support

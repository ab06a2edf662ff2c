/*
 * Supplies the steady clock and ties a clock to an execution context. attach_clock registers it as
 * a service of the context, and clock_of finds it again from an executor that leads there. The
 * service shares ownership, so a reference from clock_of to an attached clock holds while the
 * context lives.
 */
#include "infra/runtime/clock.hpp"

#include <utility>

#include <boost/asio/execution/context.hpp>
#include <boost/asio/query.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace zendrift::runtime {

namespace asio = boost::asio;

namespace {

class SteadyClock final : public Clock {
public:
    time_point now() const override { return std::chrono::steady_clock::now(); }

    asio::awaitable<void> wait_until(time_point deadline) override {
        // The timer uses the coroutine's own executor, so the wait ends there.
        auto executor = co_await asio::this_coro::executor;
        asio::steady_timer timer(executor, deadline);
        co_await timer.async_wait(asio::use_awaitable);
    }
};

// Carries a runtime's clock on its worker pool, where every task's executor leads.
class ClockService final : public asio::execution_context::service {
public:
    using key_type = ClockService;
    static inline asio::execution_context::id id;

    // The default clock lets use_service build the service from a context alone.
    explicit ClockService(asio::execution_context& context, std::shared_ptr<Clock> chosen = steady_clock())
        : asio::execution_context::service(context), clock(std::move(chosen)) {}

    std::shared_ptr<Clock> clock;

private:
    void shutdown() override {}
};

}  // namespace

std::shared_ptr<Clock> steady_clock() {
    static const std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>();
    return clock;
}

Clock& clock_of(const asio::any_io_executor& executor) {
    asio::execution_context& context = asio::query(executor, asio::execution::context);
    // Asked first because use_service would create a missing service, and a later attach_clock
    // would then throw.
    if (asio::has_service<ClockService>(context)) return *asio::use_service<ClockService>(context).clock;
    return *steady_clock();
}

namespace detail {

void attach_clock(asio::execution_context& context, std::shared_ptr<Clock> clock) {
    // Throws if the context already has a clock, so attach one at most once.
    asio::make_service<ClockService>(context, std::move(clock));
}

}  // namespace detail

}  // namespace zendrift::runtime

/*
 * Keeps sleeping coroutines in a table until the test moves the time or a sleep is cancelled.
 * wait_until turns its coroutine into a completion handler through async_sleep, and Sleeps::start
 * files it under an id. Afterwards advance or cancel takes the entry out under the lock, and
 * whichever removes it completes it, so a sleep ends once. Completions are posted after the lock
 * is released, and so may call back into the clock.
 */
#include "test_clock.hpp"

#include <utility>

#include <boost/asio/any_completion_handler.hpp>
#include <boost/asio/associated_cancellation_slot.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace zendrift::testing_support {

namespace asio = boost::asio;
using boost::system::error_code;

// Owned by shared_ptr, so that a cancellation handler can hold it weakly and do nothing once it is
// gone.
struct TestClock::Sleeps : std::enable_shared_from_this<Sleeps> {
    using Handler = asio::any_completion_handler<void(error_code)>;

    struct Sleep {
        time_point deadline;
        asio::any_io_executor executor;
        asio::cancellation_slot slot;
        Handler handler;
    };

    mutable std::mutex lock;
    time_point now;                             // guarded by lock
    // Keyed by id and not by deadline: several sleeps may share a deadline, and cancel must find
    // its own.
    std::map<std::uint64_t, Sleep> waiting;     // guarded by lock
    std::uint64_t next_id = 0;                  // guarded by lock

    // The handler runs on its own executor, where its cancellation slot
    // lives too: the slot is let go of there, before the handler is called.
    static void complete(Sleep sleep, error_code result) {
        asio::any_io_executor executor = sleep.executor;
        auto finish = [slot = sleep.slot, handler = std::move(sleep.handler), result]() mutable {
            if (slot.is_connected()) slot.clear();
            std::move(handler)(result);
        };
        // Posted, never called in place, so no sleeper resumes inside advance or start.
        asio::post(executor, std::move(finish));
    }

    void start(time_point deadline, asio::any_io_executor executor, asio::cancellation_slot slot, Handler handler) {
        std::unique_lock guard(lock);
        // Compared under the same lock that guards the insertion. Otherwise an advance could slip
        // in between, and a sleep already due would stay until the next one. A sleep due now gets
        // an empty slot, as no cancellation handler was assigned.
        if (deadline <= now) {
            guard.unlock();
            complete(Sleep{deadline, std::move(executor), {}, std::move(handler)}, {});
            return;
        }
        const std::uint64_t id = next_id++;
        // Both run on the sleeper's executor, which calls this: the emit of
        // a cancellation cannot come between.
        if (slot.is_connected()) {
            slot.assign([weak = weak_from_this(), id](asio::cancellation_type type) {
                if (type == asio::cancellation_type::none) return;
                if (auto sleeps = weak.lock()) sleeps->cancel(id);
            });
        }
        waiting.emplace(id, Sleep{deadline, std::move(executor), slot, std::move(handler)});
    }

    void cancel(std::uint64_t id) {
        std::unique_lock guard(lock);
        auto found = waiting.find(id);
        if (found == waiting.end()) return;  // due already, its completion on its way
        Sleep sleep = std::move(found->second);
        waiting.erase(found);
        guard.unlock();
        // The waiting coroutine sees this as an exception thrown from its co_await.
        complete(std::move(sleep), asio::error::operation_aborted);
    }
};

namespace {

template <class Token>
auto async_sleep(const std::shared_ptr<TestClock::Sleeps>& sleeps, asio::any_io_executor executor,
                 TestClock::time_point deadline, Token&& token) {
    // Runs when the coroutine awaits the sleep. Slot and executor are read from the handler before
    // it is moved away.
    auto initiation = [sleeps, executor, deadline](auto handler) {
        asio::cancellation_slot slot = asio::get_associated_cancellation_slot(handler);
        asio::any_io_executor target = asio::get_associated_executor(handler, executor);
        sleeps->start(deadline, std::move(target), slot, TestClock::Sleeps::Handler(std::move(handler)));
    };
    return asio::async_initiate<Token, void(error_code)>(std::move(initiation), token);
}

}  // namespace

// Real time is read once, as the starting point; from then on only advance changes it.
TestClock::TestClock() : sleeps_(std::make_shared<Sleeps>()) { sleeps_->now = std::chrono::steady_clock::now(); }

TestClock::time_point TestClock::now() const {
    const std::lock_guard guard(sleeps_->lock);
    return sleeps_->now;
}

asio::awaitable<void> TestClock::wait_until(time_point deadline) {
    auto executor = co_await asio::this_coro::executor;
    auto sleeping = async_sleep(sleeps_, std::move(executor), deadline, asio::use_awaitable);
    co_await std::move(sleeping);
}

// Collects the due sleeps under the lock, then completes them without it. Equal deadlines keep the
// order in which the sleeps started: with ids 0, 1 and 2 due at 300, 100 and 100 ms, an advance of
// 300 ms posts 1, 2, 0.
void TestClock::advance(duration step) {
    // Node-based, so that the handlers are only ever move-constructed.
    std::multimap<time_point, Sleeps::Sleep> due;
    {
        const std::lock_guard guard(sleeps_->lock);
        sleeps_->now += step;
        for (auto entry = sleeps_->waiting.begin(); entry != sleeps_->waiting.end();) {
            // A deadline equal to the new time counts as due, as in start.
            if (entry->second.deadline > sleeps_->now) {
                ++entry;
                continue;
            }
            const time_point deadline = entry->second.deadline;
            due.emplace(deadline, std::move(entry->second));
            entry = sleeps_->waiting.erase(entry);
        }
    }
    for (auto& [deadline, sleep] : due) Sleeps::complete(std::move(sleep), {});
}

std::size_t TestClock::sleepers() const {
    const std::lock_guard guard(sleeps_->lock);
    return sleeps_->waiting.size();
}

std::optional<TestClock::time_point> TestClock::next_deadline() const {
    const std::lock_guard guard(sleeps_->lock);
    std::optional<time_point> earliest;
    // The table is in id order, so the whole of it is searched; the result stays empty when nobody
    // sleeps.
    for (const auto& [id, sleep] : sleeps_->waiting) {
        if (!earliest || sleep.deadline < *earliest) earliest = sleep.deadline;
    }
    return earliest;
}

}  // namespace zendrift::testing_support

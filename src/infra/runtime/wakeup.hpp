#pragma once
// One-shot resumption of one suspended coroutine, from any thread: the
// building block of run_blocking, Notifier (and so Watch and task joins).
// The coroutine always resumes on its own executor, never on the firing
// thread, and the awaiting task's cancellation fires it with
// operation_aborted at once.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/system/error_code.hpp>

namespace zendrift::runtime::detail {

class Wakeup {
public:
    using Resume = std::move_only_function<void(boost::system::error_code)>;

    // The first call wins; returns whether this call was it. With a resume
    // armed, posts it to its executor; otherwise keeps `ec` for arm().
    bool fire(boost::system::error_code ec = {});

    // fire(operation_aborted); when that call won, runs the cancel hook.
    void cancel();

    // Set before awaiting: undoes a registration when cancellation wins
    // (for example, removes the waiter from a notifier's list).
    void on_cancel(std::move_only_function<void()> hook);

    bool fired() const;

    // Polls for up to `limit` without arming: true once fired. The caller then
    // goes on in place, and nothing is posted; else it arms as usual.
    bool fired_within(std::chrono::nanoseconds limit) const;

    // Used by await_wakeup; posts at once when already fired.
    void arm(boost::asio::any_io_executor executor, Resume resume);

private:
    mutable std::mutex mutex_;
    bool fired_ = false;
    // fired_ for pollers: set (release) after everything the firing side wrote.
    std::atomic<bool> fired_flag_{false};
    boost::system::error_code ec_;
    boost::asio::any_io_executor executor_;
    Resume resume_;
    std::move_only_function<void()> cancel_hook_;
};

// Suspends the calling coroutine until `wakeup` fires. `start` runs once the
// wakeup is armed (on the awaiting thread, before suspension ends): it hands
// the work that will fire the wakeup to whoever does it. An already
// cancelled task throws before `start` runs, so no work is handed over.
// Throws boost::system::system_error when fired with an error.
boost::asio::awaitable<void> await_wakeup(std::shared_ptr<Wakeup> wakeup, std::move_only_function<void()> start = {});

}  // namespace zendrift::runtime::detail

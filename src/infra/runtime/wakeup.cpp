/*
 * Brings together one firing and one completion handler under a mutex, whichever arrives first. If
 * arm() has already stored the handler, fire() posts it; otherwise fire() leaves the error code
 * behind and arm() posts the handler itself on finding fired_ set. Both paths go through
 * post_resume, so the handler never runs inside the call that released it. await_wakeup turns the
 * coroutine's continuation into that handler and ties its cancellation slot to cancel().
 */
#include "infra/runtime/wakeup.hpp"

#include <utility>

#include <boost/asio/associated_cancellation_slot.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/cancellation_type.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "infra/runtime/spin.hpp"

namespace zendrift::runtime::detail {

namespace asio = boost::asio;

namespace {

void post_resume(asio::any_io_executor executor, Wakeup::Resume resume, boost::system::error_code ec) {
    auto call = [resume = std::move(resume), ec]() mutable { resume(ec); };
    asio::post(executor, std::move(call));
}

}  // namespace

bool Wakeup::fire(boost::system::error_code ec) {
    std::unique_lock lock(mutex_);
    if (fired_) return false;
    fired_ = true;
    fired_flag_.store(true, std::memory_order_release);
    ec_ = ec;
    cancel_hook_ = nullptr;  // only needed while the wait could still be cancelled
    if (!resume_) return true;
    // The handler and executor are moved out under the lock and posted after it is released, so no
    // asio code runs while mutex_ is held.
    Resume resume = std::move(resume_);
    resume_ = nullptr;
    asio::any_io_executor executor = std::move(executor_);
    executor_ = {};
    lock.unlock();
    post_resume(std::move(executor), std::move(resume), ec);
    return true;
}

void Wakeup::cancel() {
    std::move_only_function<void()> hook;
    {
        std::lock_guard lock(mutex_);
        if (fired_) return;
        // The hook is taken before fire(), which would clear it. The lock is free in between, so
        // another fire() may win; the hook is then dropped without running.
        hook = std::move(cancel_hook_);
        cancel_hook_ = nullptr;
    }
    if (fire(asio::error::operation_aborted) && hook) hook();
}

void Wakeup::on_cancel(std::move_only_function<void()> hook) {
    std::lock_guard lock(mutex_);
    // A hook offered after firing is discarded, since no cancellation can win any more.
    if (!fired_) cancel_hook_ = std::move(hook);
}

bool Wakeup::fired() const {
    std::lock_guard lock(mutex_);
    return fired_;
}

bool Wakeup::fired_within(std::chrono::nanoseconds limit) const {
    // Reads the atomic copy instead of fired_, so polling does not contend for the mutex.
    return spin_until([this] { return fired_flag_.load(std::memory_order_acquire); }, limit);
}

void Wakeup::arm(asio::any_io_executor executor, Resume resume) {
    std::unique_lock lock(mutex_);
    if (fired_) {
        const auto ec = ec_;
        lock.unlock();
        post_resume(std::move(executor), std::move(resume), ec);
        return;
    }
    executor_ = std::move(executor);
    resume_ = std::move(resume);
}

asio::awaitable<void> await_wakeup(std::shared_ptr<Wakeup> wakeup, std::move_only_function<void()> start) {
    auto initiation = [](auto handler, std::shared_ptr<Wakeup> target, std::move_only_function<void()>* start_work) {
        // The slot and the executor must be read before the handler is moved into `resume` below.
        auto slot = asio::get_associated_cancellation_slot(handler);
        asio::any_io_executor executor = asio::get_associated_executor(handler);
        if (slot.is_connected()) {
            // Emitted on the task's strand; the weak handle keeps the slot from
            // owning the wakeup (and through it, the coroutine).
            std::weak_ptr<Wakeup> weak = target;
            slot.assign([weak](asio::cancellation_type_t type) {
                if (type == asio::cancellation_type::none) return;
                if (auto locked = weak.lock()) locked->cancel();
            });
        }
        Wakeup::Resume resume = [handler = std::move(handler)](boost::system::error_code ec) mutable {
            std::move(handler)(ec);
        };
        target->arm(std::move(executor), std::move(resume));
        if (*start_work) (*start_work)();
    };
    std::move_only_function<void()>* start_work = &start;
    co_await asio::async_initiate<const asio::use_awaitable_t<>, void(boost::system::error_code)>(
        initiation, asio::use_awaitable, wakeup, start_work);
}

}  // namespace zendrift::runtime::detail

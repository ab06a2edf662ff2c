#pragma once
// Handles of spawned tasks. TaskHandle aborts; JoinHandle<T> also gives the
// task's result. Dropping a handle detaches the task: it is never aborted by
// that.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/error.hpp>
#include <boost/system/system_error.hpp>

#include "infra/error.hpp"
#include "infra/runtime/notifier.hpp"
#include "infra/runtime/spin.hpp"

namespace zendrift::runtime {

class Runtime;

namespace detail {

struct TaskControl;  // defined in runtime.cpp, with the task's strand and cancellation signal

// InfraError::Task with a runtime cause: "the task threw: ...", "the task was
// dropped before it ended".
InfraError task_error(std::string message);
std::string exception_text(const std::exception_ptr& error);

// Where a spawned task leaves its outcome; filled once.
template <class T>
class TaskResult {
public:
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    void set_value(Stored value) {
        {
            std::lock_guard lock(mutex_);
            if (state_ != State::Pending) return;
            value_.emplace(std::move(value));
            state_ = State::Value;
        }
        done();
    }

    void set_exception(std::exception_ptr error) {
        {
            std::lock_guard lock(mutex_);
            if (state_ != State::Pending) return;
            error_ = std::move(error);
            state_ = State::Failed;
        }
        done();
    }

    // The task's frame was destroyed before it ended (refused spawn, or the
    // runtime dropped it at shut-down). No-op once an outcome is set.
    void set_dropped() {
        {
            std::lock_guard lock(mutex_);
            if (state_ != State::Pending) return;
            state_ = State::Dropped;
        }
        done();
    }

    bool ready() const {
        std::lock_guard lock(mutex_);
        return state_ != State::Pending;
    }

    // Resumes once the outcome is set; then takes it (once).
    boost::asio::awaitable<std::expected<T, InfraError>> join() {
        while (true) {
            const std::uint64_t seen = notifier_.version();
            if (ready()) co_return take();
            co_await notifier_.wait_past(seen);
        }
    }

    // Blocks the calling thread until the outcome is set; then takes it.
    std::expected<T, InfraError> wait() {
        wait_ready();
        return take();
    }

    // For block_on: the value, or the task's own exception rethrown, or
    // system_error(operation_aborted) when the task was dropped.
    T wait_or_throw() {
        wait_ready();
        std::unique_lock lock(mutex_);
        switch (state_) {
            case State::Value: {
                state_ = State::Taken;
                [[maybe_unused]] Stored value = std::move(*value_);
                value_.reset();
                lock.unlock();
                if constexpr (std::is_void_v<T>) {
                    return;
                } else {
                    return value;
                }
            }
            case State::Failed: {
                state_ = State::Taken;
                std::exception_ptr error = std::move(error_);
                lock.unlock();
                std::rethrow_exception(error);
            }
            default:
                throw boost::system::system_error(boost::asio::error::operation_aborted,
                                                  "the task was dropped before it ended");
        }
    }

private:
    enum class State { Pending, Value, Failed, Dropped, Taken };

    void done() {
        set_.store(true, std::memory_order_release);
        // Only a waiter that stopped looking sleeps on the condition: with
        // none, notifying is not a system call.
        ready_.notify_all();
        notifier_.notify();
    }

    // A short task usually ends within microseconds, while waking a sleeping
    // thread costs tens of them: look for the outcome briefly before sleeping.
    void wait_ready() {
        if (spin_until([this] { return set_.load(std::memory_order_acquire); }, wait_spin)) return;
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return state_ != State::Pending; });
    }

    static constexpr std::chrono::microseconds wait_spin{100};

    std::expected<T, InfraError> take() {
        std::unique_lock lock(mutex_);
        const State state = state_;
        if (state == State::Value) {
            state_ = State::Taken;
            Stored value = std::move(*value_);
            value_.reset();
            lock.unlock();
            if constexpr (std::is_void_v<T>) {
                return {};
            } else {
                return std::expected<T, InfraError>(std::move(value));
            }
        }
        std::exception_ptr error = error_;
        lock.unlock();
        switch (state) {
            case State::Failed:
                return std::unexpected(task_error("the task threw: " + exception_text(error)));
            case State::Dropped:
                return std::unexpected(task_error("the task was dropped before it ended"));
            default:
                return std::unexpected(task_error("the task's result was already taken"));
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable ready_;
    State state_ = State::Pending;
    // state_ left Pending; set after the lock that wrote it was released.
    std::atomic<bool> set_{false};
    std::optional<Stored> value_;
    std::exception_ptr error_;
    Notifier notifier_;
};

// Lives in the frame of the task's wrapper coroutine as a parameter, so that
// destroying the frame (even before it started) marks the result dropped.
template <class T>
class ResultGuard {
public:
    explicit ResultGuard(std::shared_ptr<TaskResult<T>> result) : result_(std::move(result)) {}
    ResultGuard(ResultGuard&& other) noexcept : result_(std::move(other.result_)) {}
    ResultGuard& operator=(ResultGuard&&) = delete;
    ~ResultGuard() {
        if (result_) result_->set_dropped();
    }

    TaskResult<T>& result() { return *result_; }

private:
    std::shared_ptr<TaskResult<T>> result_;
};

template <class T>
boost::asio::awaitable<void> deliver_result(boost::asio::awaitable<T> body, ResultGuard<T> guard) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(body);
            guard.result().set_value(std::monostate{});
        } else {
            T value = co_await std::move(body);
            guard.result().set_value(std::move(value));
        }
    } catch (...) {
        guard.result().set_exception(std::current_exception());
        throw;  // the runtime logs it
    }
}

}  // namespace detail

class TaskHandle {
public:
    // An empty handle: abort() does nothing, is_finished() is true.
    TaskHandle() = default;

    // Delivers a terminal cancellation to the task, on the task's strand: the
    // operation it waits on ends at once and it stops at its next co_await.
    // No-op on a finished task. Callable from any thread.
    void abort() const;

    // The task ended (returned, threw, was aborted and unwound) or was dropped.
    bool is_finished() const;

    bool empty() const { return !control_; }

protected:
    explicit TaskHandle(std::shared_ptr<detail::TaskControl> control) : control_(std::move(control)) {}

private:
    friend class Runtime;
    std::shared_ptr<detail::TaskControl> control_;
};

template <class T>
class JoinHandle : public TaskHandle {
public:
    JoinHandle() = default;

    // Waits for the task's end and takes its result (once): the value, or
    // InfraError::Task when it threw, was aborted or was dropped.
    // Cancellation-aware.
    boost::asio::awaitable<std::expected<T, InfraError>> join() {
        const auto result = result_;
        if (!result) co_return std::unexpected(detail::task_error("the task handle is empty"));
        co_return co_await result->join();
    }

    // The same from a thread outside the runtime.
    std::expected<T, InfraError> wait() {
        if (!result_) return std::unexpected(detail::task_error("the task handle is empty"));
        return result_->wait();
    }

private:
    friend class Runtime;
    template <class U>
    friend U block_on(Runtime&, boost::asio::awaitable<U>);

    JoinHandle(TaskHandle handle, std::shared_ptr<detail::TaskResult<T>> result)
        : TaskHandle(std::move(handle)), result_(std::move(result)) {}

    std::shared_ptr<detail::TaskResult<T>> result_;
};

}  // namespace zendrift::runtime

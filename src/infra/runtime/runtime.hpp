#pragma once
// The asynchronous runtime every later layer runs on: one object, shared by
// reference counting, made at start-up and shut down on the way out.
//
// - a worker pool (boost::asio::thread_pool) for feature tasks and service
//   operations: spawn() runs each task on its own strand;
// - a blocking pool (BlockingPool) for SQLite statements and file work,
//   reached with co_await runtime.run_blocking(job);
// - the clock its timers read (sleep.hpp, clock.hpp).
//
// Aborting a task (TaskHandle::abort) delivers a terminal cancellation on the
// task's strand: the operation it waits on ends at once (timers, run_blocking,
// Watch, Channel, joins are all cancellation-aware) and, since Asio throws on
// the next co_await of a cancelled coroutine, the task stops there. Cleanup
// after a cancellation must therefore not co_await.
//
// g++ 12 destroys a braced temporary or a capturing lambda written inside a
// co_await expression twice: build such values as named locals first, then
// co_await f(std::move(x)).

#include <chrono>
#include <cstddef>
#include <exception>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/thread_pool.hpp>

#include "infra/error.hpp"
#include "infra/runtime/blocking_pool.hpp"
#include "infra/runtime/clock.hpp"
#include "infra/runtime/task.hpp"
#include "infra/runtime/wakeup.hpp"

namespace zendrift::runtime {

// The workers wait on the network and hand SQLite statements and pictures to
// the blocking pool: a many-processor machine needs no more of them than a
// laptop, and each thread that allocates costs the heap memory of its own.
inline constexpr std::size_t DEFAULT_WORKER_LIMIT = 4;

// The workers a runtime starts with on `processors` unless asked for a
// count: one a processor, from 2 up to DEFAULT_WORKER_LIMIT.
std::size_t default_worker_threads(std::size_t processors);

struct RuntimeOptions {
    // 0: default_worker_threads() of the processors the process may run on.
    std::size_t worker_threads = 0;
    // Blocking threads are created on demand up to this many; further jobs queue.
    std::size_t blocking_thread_limit = 512;
    // An idle blocking thread exits after this long.
    std::chrono::milliseconds blocking_keep_alive{10'000};
    // Waking a sleeping thread costs tens of microseconds, more than a cached
    // read's statement: an idle blocking thread first looks for the next job
    // this long, and a task that hands over a job watches for its end this
    // long before it suspends (zero: it always suspends).
    std::chrono::microseconds blocking_idle_spin{200};
    std::chrono::microseconds blocking_inline_wait{100};
    // How long shutdown() lets the cancelled tasks unwind on the workers
    // before it drops those still suspended (a task waiting on an operation
    // that ignores cancellation).
    std::chrono::milliseconds shutdown_grace{2'000};
    // What sleep_for and sleep_until read on this runtime; null: the steady clock.
    std::shared_ptr<Clock> clock;
};

namespace detail {

template <class F>
using BlockingValue = std::remove_cvref_t<std::invoke_result_t<F&>>;

template <class R>
struct BlockingCall {
    std::shared_ptr<Wakeup> wakeup = std::make_shared<Wakeup>();
    // Written by the job before it fires the wakeup, read by the awaiter after.
    std::optional<std::expected<R, InfraError>> result;
};

// Logs at ERROR and gives InfraError::Task.
InfraError blocking_job_failed(const std::exception_ptr& error);
InfraError blocking_job_dropped();

template <class R, class F>
BlockingPool::Job make_blocking_job(std::shared_ptr<BlockingCall<R>> call, F job) {
    return [call = std::move(call), job = std::move(job)](bool run) mutable noexcept {
        if (run) {
            try {
                if constexpr (std::is_void_v<R>) {
                    job();
                    call->result.emplace();
                } else {
                    call->result.emplace(job());
                }
            } catch (...) {
                call->result.emplace(std::unexpected(blocking_job_failed(std::current_exception())));
            }
        } else {
            call->result.emplace(std::unexpected(blocking_job_dropped()));
        }
        call->wakeup->fire();
    };
}

}  // namespace detail

class Runtime {
public:
    using executor_type = boost::asio::thread_pool::executor_type;

    // Starts the worker threads. An error (threads that cannot start, a zero
    // limit) is the cause that start-up reports under "the async runtime
    // could not start".
    static std::expected<std::shared_ptr<Runtime>, ErrorCause> create(RuntimeOptions options = {});

    // shutdown(). The last reference must not be dropped on a runtime thread
    // (a task must not own the runtime): that cannot join and terminates.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The worker pool's executor, for components that need their own strand
    // (make_strand(runtime.executor())) or a channel.
    executor_type executor() const;
    std::size_t worker_threads() const;
    std::size_t blocking_thread_limit() const;

    // Starts `task` on the worker pool, on a strand of its own. Exceptions are
    // caught (logged at ERROR unless the task was aborted) and never reach
    // the pool. After shutdown() the task is refused: it is destroyed at once
    // and its handle is finished, its result "dropped".
    template <class T>
    JoinHandle<T> spawn(boost::asio::awaitable<T> task) {
        auto result = std::make_shared<detail::TaskResult<T>>();
        detail::ResultGuard<T> guard(result);
        boost::asio::awaitable<void> wrapped = detail::deliver_result(std::move(task), std::move(guard));
        TaskHandle handle = spawn_task(std::move(wrapped));
        return JoinHandle<T>(std::move(handle), std::move(result));
    }

    // Runs `job()` on the blocking pool and resumes the awaiting coroutine on
    // its own executor with the job's value, or InfraError::Task when the job
    // threw or was dropped because the runtime shut down before it ran. A job
    // that ends within `blocking_inline_wait` lets the coroutine go on where
    // it is, without suspending (an abort meanwhile ends it at its next
    // wait); a longer one resumes it by a post.
    //
    // The job owns its data (capture by value) and cannot be interrupted: when
    // the awaiting task is aborted, the co_await ends at once with
    // operation_aborted while the job still runs to its end, its result
    // dropped. A task already cancelled hands no job over.
    template <class F>
        requires std::is_invocable_v<F&>
    boost::asio::awaitable<std::expected<detail::BlockingValue<F>, InfraError>> run_blocking(F job) {
        using R = detail::BlockingValue<F>;
        auto call = std::make_shared<detail::BlockingCall<R>>();
        BlockingPool::Job pool_job = detail::make_blocking_job<R>(call, std::move(job));
        // An aborted task never gets here: Asio throws at the co_await of this
        // operation. Until armed, only the job fires the wakeup, without an error.
        submit_blocking(std::move(pool_job));
        if (!wait_inline(*call->wakeup)) co_await detail::await_wakeup(call->wakeup);
        co_return std::move(*call->result);
    }

    // Refuses new tasks; drops the queued blocking jobs (their awaiters get
    // InfraError::Task); aborts every task, lets them unwind for up to
    // `shutdown_grace`, then drops what is left; waits WITHOUT time-out for the
    // blocking jobs already running; stops the workers. When it returns, the
    // objects captured by the tasks are released. Idempotent. Must not be
    // called from a runtime thread (worker or blocking).
    void shutdown();
    bool is_shut_down() const;

    // Whether the calling thread is one of this runtime's workers.
    bool on_worker_thread() const;
    // Whether the calling thread is a blocking-pool thread.
    static bool on_blocking_thread() noexcept;

    Clock& clock() const;

    BlockingPool::Stats blocking_stats() const;
    // Tasks spawned and not yet ended.
    std::size_t running_tasks() const;

private:
    struct Impl;
    explicit Runtime(std::unique_ptr<Impl> impl);

    TaskHandle spawn_task(boost::asio::awaitable<void> task);
    void submit_blocking(BlockingPool::Job job);
    // Whether the job fired `wakeup` within blocking_inline_wait.
    bool wait_inline(const detail::Wakeup& wakeup) const;

    std::unique_ptr<Impl> impl_;
};

// Runs `task` on the runtime and blocks the calling thread until it ends:
// returns its value or rethrows its exception; a task dropped by shutdown
// throws system_error(operation_aborted). For tests and start-up code only:
// NO worker or blocking thread may call it (that could wait for itself); it
// throws std::logic_error there.
template <class T>
T block_on(Runtime& runtime, boost::asio::awaitable<T> task);

namespace detail {
void ensure_outside_runtime(const Runtime& runtime);
}

template <class T>
T block_on(Runtime& runtime, boost::asio::awaitable<T> task) {
    detail::ensure_outside_runtime(runtime);
    JoinHandle<T> handle = runtime.spawn(std::move(task));
    return handle.result_->wait_or_throw();
}

}  // namespace zendrift::runtime

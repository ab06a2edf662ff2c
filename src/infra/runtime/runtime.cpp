#include "infra/runtime/runtime.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/bind_executor.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/defer.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/experimental/channel_error.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/system/system_error.hpp>
#include <fmt/format.h>

#include "platform/log.hpp"
#include "platform/process.hpp"

namespace zendrift::runtime {

namespace asio = boost::asio;

namespace {

constexpr std::string_view log_target = "zendrift_infra::runtime";

using Strand = asio::strand<asio::thread_pool::executor_type>;

// thread_pool whose pending handlers (queued, on strands, on timers) can be
// destroyed while the pool object itself stays valid for executors still held
// elsewhere. ~thread_pool does the same again, harmlessly.
class WorkerPool : public asio::thread_pool {
public:
    explicit WorkerPool(std::size_t threads) : asio::thread_pool(threads) {}
    void destroy_pending_handlers() { shutdown(); }
};

bool is_cancellation(const boost::system::error_code& ec) {
    return ec == asio::error::operation_aborted || ec == asio::experimental::error::channel_cancelled;
}

}  // namespace

namespace detail {

struct TaskControl : std::enable_shared_from_this<TaskControl> {
    explicit TaskControl(std::optional<Strand> task_strand) : strand(std::move(task_strand)) {
        if (!strand) finished = true;
    }

    // From any thread: emits the terminal cancellation on the task's strand,
    // where the signal and the slots of the operations the task waits on live.
    void abort() {
        std::lock_guard lock(mutex);
        if (!strand || finished.load()) return;
        if (abort_requested.exchange(true)) return;
        // Before co_spawn has put its handler in the slot, launched() emits.
        if (launched_) post_emit();
    }

    // Called once co_spawn has returned.
    void launched() {
        std::lock_guard lock(mutex);
        launched_ = true;
        if (abort_requested.load() && strand && !finished.load()) post_emit();
    }

    // Lets go of the strand, which must not outlive the pool.
    void release() {
        std::lock_guard lock(mutex);
        finished = true;
        strand.reset();
    }

    std::mutex mutex;
    std::optional<Strand> strand;       // until the task ends or the runtime shuts down
    asio::cancellation_signal signal;   // used on the strand only
    bool ended = false;                 // on the strand only
    std::atomic<bool> finished{false};
    std::atomic<bool> abort_requested{false};

private:
    // Under `mutex`, with the strand still there.
    void post_emit() {
        auto emit = [self = shared_from_this()] {
            if (self->ended) return;
            self->signal.emit(asio::cancellation_type::terminal);
        };
        asio::post(*strand, std::move(emit));
    }

    bool launched_ = false;  // under `mutex`
};

std::string exception_text(const std::exception_ptr& error) {
    if (!error) return "no exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

InfraError task_error(std::string message) {
    return InfraError::Task{ErrorCause{"Runtime", std::move(message)}};
}

InfraError blocking_job_failed(const std::exception_ptr& error) {
    std::string text = exception_text(error);
    log::error(log_target, "blocking job failed", {log::text("error", text)});
    return task_error("the blocking job threw: " + text);
}

InfraError blocking_job_dropped() {
    return task_error("the blocking job was dropped: the runtime shut down before it ran");
}

void ensure_outside_runtime(const Runtime& runtime) {
    if (runtime.on_worker_thread() || Runtime::on_blocking_thread()) {
        throw std::logic_error("block_on must not be called from a runtime thread");
    }
}

}  // namespace detail

struct Runtime::Impl {
    Impl(const RuntimeOptions& runtime_options, std::size_t worker_count)
        : options(runtime_options),
          workers_count(worker_count),
          workers(worker_count),
          blocking(runtime_options.blocking_thread_limit, runtime_options.blocking_keep_alive,
                   runtime_options.blocking_idle_spin),
          clock(runtime_options.clock ? runtime_options.clock : steady_clock()) {
        detail::attach_clock(workers, clock);
    }

    // On the task's strand, as the co_spawn completion.
    void task_ended(const std::shared_ptr<detail::TaskControl>& control, const std::exception_ptr& error) {
        std::optional<Strand> strand;
        {
            std::lock_guard lock(control->mutex);
            control->ended = true;
            control->finished = true;
            strand = std::move(control->strand);
            control->strand.reset();
        }
        if (error) log_task_end(*control, error);
        {
            std::lock_guard lock(tasks_mutex);
            --running;
        }
        tasks_idle.notify_all();
        if (strand) {
            // The entry frame of co_spawn still refers to the signal until the
            // current handler returns: forget the control only after that.
            // Deferred to the pool itself, this runs on this thread once the
            // handler returns; queued behind the strand, it would wake another
            // worker to run it.
            auto forget = [this, control] {
                std::lock_guard lock(tasks_mutex);
                tasks.erase(control.get());
            };
            asio::defer(workers.get_executor(), std::move(forget));
        }
    }

    static void log_task_end(const detail::TaskControl& control, const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const boost::system::system_error& e) {
            if (control.abort_requested.load() && is_cancellation(e.code())) {
                log::debug(log_target, "task aborted");
                return;
            }
            log::error(log_target, "task failed", {log::text("error", e.what())});
        } catch (const std::exception& e) {
            log::error(log_target, "task failed", {log::text("error", e.what())});
        } catch (...) {
            log::error(log_target, "task failed", {log::text("error", "an exception of unknown type")});
        }
    }

    RuntimeOptions options;
    std::size_t workers_count;
    WorkerPool workers;
    BlockingPool blocking;
    std::shared_ptr<Clock> clock;

    mutable std::mutex tasks_mutex;
    std::condition_variable tasks_idle;
    bool accepting = true;
    std::size_t running = 0;
    std::unordered_map<detail::TaskControl*, std::shared_ptr<detail::TaskControl>> tasks;
    // Tasks accepted whose co_spawn has not returned yet (counted under tasks_mutex).
    std::atomic<std::size_t> launching{0};

    std::mutex shutdown_mutex;
    std::atomic<bool> shut_down{false};
};

void TaskHandle::abort() const {
    if (control_) control_->abort();
}

bool TaskHandle::is_finished() const { return !control_ || control_->finished.load(); }

std::size_t default_worker_threads(std::size_t processors) {
    // As many as the processors, up to the limit: more only wait their turn.
    return std::clamp<std::size_t>(processors, 2, DEFAULT_WORKER_LIMIT);
}

std::expected<std::shared_ptr<Runtime>, ErrorCause> Runtime::create(RuntimeOptions options) {
    if (options.blocking_thread_limit == 0) {
        return std::unexpected(ErrorCause{"Runtime", "the blocking pool needs at least one thread"});
    }
    std::size_t workers = options.worker_threads;
    if (workers == 0) workers = default_worker_threads(platform::usable_cpu_count());
    try {
        auto impl = std::make_unique<Impl>(options, workers);
        log::debug(log_target, "runtime started",
                   {log::number("workers", workers), log::number("blocking_limit", options.blocking_thread_limit)});
        return std::shared_ptr<Runtime>(new Runtime(std::move(impl)));
    } catch (const std::exception& e) {
        return std::unexpected(ErrorCause{"Runtime", fmt::format("the worker threads could not start: {}", e.what())});
    }
}

Runtime::Runtime(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Runtime::~Runtime() { shutdown(); }

Runtime::executor_type Runtime::executor() const { return impl_->workers.get_executor(); }

std::size_t Runtime::worker_threads() const { return impl_->workers_count; }

std::size_t Runtime::blocking_thread_limit() const { return impl_->options.blocking_thread_limit; }

bool Runtime::on_worker_thread() const { return impl_->workers.get_executor().running_in_this_thread(); }

bool Runtime::on_blocking_thread() noexcept { return BlockingPool::on_pool_thread(); }

Clock& Runtime::clock() const { return *impl_->clock; }

BlockingPool::Stats Runtime::blocking_stats() const { return impl_->blocking.stats(); }

std::size_t Runtime::running_tasks() const {
    std::lock_guard lock(impl_->tasks_mutex);
    return impl_->running;
}

bool Runtime::is_shut_down() const { return impl_->shut_down.load(); }

void Runtime::submit_blocking(BlockingPool::Job job) { impl_->blocking.submit(std::move(job)); }

bool Runtime::wait_inline(const detail::Wakeup& wakeup) const {
    const auto limit = impl_->options.blocking_inline_wait;
    return limit > std::chrono::microseconds::zero() && wakeup.fired_within(limit);
}

TaskHandle Runtime::spawn_task(asio::awaitable<void> task) {
    std::unique_lock lock(impl_->tasks_mutex);
    if (!impl_->accepting) {
        lock.unlock();
        log::debug(log_target, "task refused: the runtime is shut down");
        // `task` and what it captured are destroyed as this returns.
        return TaskHandle(std::make_shared<detail::TaskControl>(std::nullopt));
    }
    Strand strand = asio::make_strand(impl_->workers.get_executor());
    auto control = std::make_shared<detail::TaskControl>(strand);
    impl_->tasks.emplace(control.get(), control);
    ++impl_->running;
    impl_->launching.fetch_add(1, std::memory_order_relaxed);
    lock.unlock();
    Impl* impl = impl_.get();
    auto on_done = [impl, control](std::exception_ptr error) { impl->task_ended(control, error); };
    // Not under the lock: co_spawn posts the task's start, which wakes a
    // worker, and the lock is the one every ending task takes. An abort
    // meanwhile (shutdown()'s included) waits for launched() to emit, so
    // that nothing emits on the signal before co_spawn has put its handler
    // in the slot. Nothing of the task runs here.
    asio::co_spawn(strand, std::move(task),
                   asio::bind_cancellation_slot(control->signal.slot(), asio::bind_executor(strand, std::move(on_done))));
    control->launched();
    impl_->launching.fetch_sub(1, std::memory_order_release);
    return TaskHandle(control);
}

void Runtime::shutdown() {
    if (on_worker_thread() || BlockingPool::on_pool_thread()) {
        log::error(log_target, "the runtime cannot be shut down from one of its own threads");
        throw std::logic_error("Runtime::shutdown called from a runtime thread");
    }
    std::lock_guard once(impl_->shutdown_mutex);
    if (impl_->shut_down.load()) return;

    std::vector<std::shared_ptr<detail::TaskControl>> live;
    {
        std::lock_guard lock(impl_->tasks_mutex);
        impl_->accepting = false;
        live.reserve(impl_->tasks.size());
        for (const auto& entry : impl_->tasks) live.push_back(entry.second);
    }

    // Queued jobs never start; their awaiters get InfraError::Task.
    impl_->blocking.close();

    for (const auto& control : live) control->abort();
    {
        std::unique_lock lock(impl_->tasks_mutex);
        const bool all_ended =
            impl_->tasks_idle.wait_for(lock, impl_->options.shutdown_grace, [this] { return impl_->running == 0; });
        if (!all_ended) {
            log::warn(log_target, "tasks still suspended at shut-down are dropped",
                      {log::number("tasks", impl_->running)});
        }
    }

    // A task accepted just before is at most a few instructions from
    // posting its start: the workers must still be there to take it.
    while (impl_->launching.load(std::memory_order_acquire) != 0) std::this_thread::yield();

    // A statement under way is never cut off.
    impl_->blocking.shutdown();

    impl_->workers.stop();
    impl_->workers.join();
    impl_->workers.destroy_pending_handlers();

    for (const auto& control : live) control->release();
    {
        std::lock_guard lock(impl_->tasks_mutex);
        impl_->tasks.clear();
        impl_->running = 0;
    }
    impl_->shut_down = true;
    log::debug(log_target, "runtime shut down");
}

}  // namespace zendrift::runtime

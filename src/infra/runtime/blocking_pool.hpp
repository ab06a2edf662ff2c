#pragma once
// The runtime's pool for blocking work (SQLite statements, file reads and
// writes, settings saves, image decoding): threads are created on demand up
// to a limit, an idle thread exits after a keep-alive, and jobs wait in a
// queue while every thread is busy. Free of Asio; `Runtime::run_blocking` is
// the awaitable way in.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace zendrift::runtime {

class BlockingPool {
public:
    // Called once: with true on a pool thread to run the job, or with false
    // when the job will never run (the pool was closed before it started).
    // A job is destroyed on the thread that called it, right after the call.
    using Job = std::move_only_function<void(bool run) noexcept>;

    struct Stats {
        std::size_t threads = 0;  // alive, busy or idle
        std::size_t busy = 0;     // running a job
        std::size_t queued = 0;   // waiting for a thread
        std::size_t sleeping = 0; // idle and not looking for work: to be woken
        std::size_t peak_threads = 0;
    };

    // An idle thread first looks for a job for `idle_spin` (one thread at a
    // time) before it sleeps, so that a job soon after another starts at once.
    BlockingPool(std::size_t thread_limit, std::chrono::milliseconds keep_alive,
                 std::chrono::microseconds idle_spin = std::chrono::microseconds::zero());
    ~BlockingPool();
    BlockingPool(const BlockingPool&) = delete;
    BlockingPool& operator=(const BlockingPool&) = delete;

    // Never blocks. Starts a thread when no idle one can take the job and the
    // limit allows it. On a closed pool the job is called with false at once.
    void submit(Job job);

    // Refuses new jobs and calls every queued job with false; does not wait.
    void close();

    // close(), then waits WITHOUT time-out for the running jobs and joins
    // every thread. Must not be called from a pool thread.
    void shutdown();

    Stats stats() const;

    // Whether the calling thread belongs to some blocking pool.
    static bool on_pool_thread() noexcept;

private:
    void worker_loop();
    void reap_exited();

    const std::size_t thread_limit_;
    const std::chrono::milliseconds keep_alive_;
    const std::chrono::microseconds idle_spin_;

    mutable std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable all_exited_;
    std::deque<Job> queue_;
    std::unordered_map<std::thread::id, std::thread> threads_;
    std::vector<std::thread> exited_;  // finished their loop, not yet joined
    std::size_t idle_ = 0;  // the spinning thread included
    std::size_t busy_ = 0;
    std::size_t peak_threads_ = 0;
    bool closed_ = false;
    bool spinning_ = false;  // one idle thread is looking for work without sleeping
    // What the spinning thread looks at without the lock.
    std::atomic<bool> work_or_close_{false};
    std::atomic<bool> exited_waiting_{false};  // exited_ is not empty
};

}  // namespace zendrift::runtime

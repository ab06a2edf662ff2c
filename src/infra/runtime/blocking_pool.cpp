/*
 * Runs blocking jobs on threads that submit starts when the idle ones are too few. The queue, the
 * thread table and the counters change under one mutex, while jobs are called outside it, so a job
 * may itself submit another. Worker threads loop over the queue, spin or sleep when it is empty,
 * and leave after the keep-alive or on close. A leaving thread cannot join itself, so its handle
 * moves to a list that the next submit or the shutdown joins.
 */
#include "infra/runtime/blocking_pool.hpp"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "infra/runtime/spin.hpp"
#include "platform/log.hpp"

namespace zendrift::runtime {

namespace {

constexpr std::string_view log_target = "zendrift_infra::runtime";

thread_local const BlockingPool* current_pool = nullptr;

}  // namespace

BlockingPool::BlockingPool(std::size_t thread_limit, std::chrono::milliseconds keep_alive,
                           std::chrono::microseconds idle_spin)
    : thread_limit_(std::max<std::size_t>(thread_limit, 1)), keep_alive_(keep_alive), idle_spin_(idle_spin) {}

BlockingPool::~BlockingPool() { shutdown(); }

bool BlockingPool::on_pool_thread() noexcept { return current_pool != nullptr; }

void BlockingPool::submit(Job job) {
    // The flag spares the usual submit a second locking.
    if (exited_waiting_.load(std::memory_order_acquire)) reap_exited();
    std::unique_lock lock(mutex_);
    if (closed_) {
        lock.unlock();
        job(false);
        return;
    }
    queue_.push_back(std::move(job));
    work_or_close_.store(true, std::memory_order_release);
    // Every idle thread takes one queued job; start a thread for the rest.
    if (queue_.size() > idle_ && threads_.size() < thread_limit_) {
        try {
            // The lock is held until the handle is in the table. The new thread locks first too,
            // so it cannot look for its own entry before that is there.
            std::thread thread([this] { worker_loop(); });
            const auto id = thread.get_id();
            threads_.emplace(id, std::move(thread));
            peak_threads_ = std::max(peak_threads_, threads_.size());
        } catch (const std::system_error& e) {
            log::error(log_target, "a blocking thread could not start", {log::text("error", e.what())});
            // With other threads alive the job stays queued for one of them. With none, it is
            // still the last in the queue, as the lock was never released.
            if (threads_.empty()) {
                // Nobody would ever run it.
                Job dropped = std::move(queue_.back());
                queue_.pop_back();
                lock.unlock();
                dropped(false);
                return;
            }
        }
    }
    // The spinning thread takes one job by itself; a sleeper is woken for any
    // other, outside the lock so that it does not wake only to wait for it.
    const std::size_t sleeping = idle_ - (spinning_ ? 1 : 0);
    // With two idle threads, one of them spinning, a single queued job wakes nobody, while a
    // second one wakes the sleeper.
    const bool wake = sleeping > 0 && queue_.size() > (spinning_ ? 1u : 0u);
    lock.unlock();
    if (wake) work_ready_.notify_one();
}

void BlockingPool::worker_loop() {
    current_pool = this;
    std::unique_lock lock(mutex_);
    while (true) {
        if (!queue_.empty()) {
            Job job = std::move(queue_.front());
            queue_.pop_front();
            // After a close the flag stays true, so that no later spin waits in vain.
            if (queue_.empty() && !closed_) work_or_close_.store(false, std::memory_order_relaxed);
            ++busy_;
            lock.unlock();
            job(true);
            job = nullptr;  // the job's data is released here, on this thread
            lock.lock();
            --busy_;
            continue;
        }
        if (closed_) break;
        ++idle_;
        if (!spinning_ && idle_spin_ > std::chrono::microseconds::zero()) {
            // The spinner still counts as idle while unlocked, so submit does not start a thread
            // for the job it will take.
            spinning_ = true;
            lock.unlock();
            detail::spin_until([this] { return work_or_close_.load(std::memory_order_acquire); }, idle_spin_);
            lock.lock();
            spinning_ = false;
            // Checked again under the lock, since a busy thread that just finished may have taken
            // the job first.
            if (!queue_.empty() || closed_) {
                --idle_;
                continue;
            }
        }
        // The condition is tested before sleeping and again at the time-out, so a job queued just
        // before either is not missed.
        const bool woken = work_ready_.wait_for(lock, keep_alive_, [this] { return !queue_.empty() || closed_; });
        --idle_;
        if (!woken) break;  // idle for the whole keep-alive
    }
    // Hand our own thread object to whoever joins next; we touch nothing after unlocking.
    auto node = threads_.extract(std::this_thread::get_id());
    if (!node.empty()) {
        exited_.push_back(std::move(node.mapped()));
        exited_waiting_.store(true, std::memory_order_release);
    }
    if (threads_.empty()) all_exited_.notify_all();
}

void BlockingPool::reap_exited() {
    std::vector<std::thread> exited;
    {
        std::lock_guard lock(mutex_);
        exited.swap(exited_);
        exited_waiting_.store(false, std::memory_order_relaxed);
    }
    for (auto& thread : exited) {
        if (thread.joinable()) thread.join();
    }
}

void BlockingPool::close() {
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        work_or_close_.store(true, std::memory_order_release);
        // Taken out under the lock but called after it, so a dropped job may call the pool without
        // deadlock.
        dropped.swap(queue_);
    }
    work_ready_.notify_all();
    for (auto& job : dropped) {
        job(false);
        job = nullptr;
    }
}

void BlockingPool::shutdown() {
    close();
    {
        std::unique_lock lock(mutex_);
        // A pool thread calling this would wait for its own entry to leave the table, which is why
        // that is forbidden.
        all_exited_.wait(lock, [this] { return threads_.empty(); });
    }
    reap_exited();
}

BlockingPool::Stats BlockingPool::stats() const {
    std::lock_guard lock(mutex_);
    return Stats{threads_.size(), busy_, queue_.size(), idle_ - (spinning_ ? 1 : 0), peak_threads_};
}

}  // namespace zendrift::runtime

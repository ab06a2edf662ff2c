#include "infra/runtime/blocking_pool.hpp"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "platform/log.hpp"

namespace zendrift::runtime {

namespace {

constexpr std::string_view log_target = "zendrift_infra::runtime";

thread_local const BlockingPool* current_pool = nullptr;

}  // namespace

BlockingPool::BlockingPool(std::size_t thread_limit, std::chrono::milliseconds keep_alive)
    : thread_limit_(std::max<std::size_t>(thread_limit, 1)), keep_alive_(keep_alive) {}

BlockingPool::~BlockingPool() { shutdown(); }

bool BlockingPool::on_pool_thread() noexcept { return current_pool != nullptr; }

void BlockingPool::submit(Job job) {
    reap_exited();
    std::unique_lock lock(mutex_);
    if (closed_) {
        lock.unlock();
        job(false);
        return;
    }
    queue_.push_back(std::move(job));
    // Every idle thread takes one queued job; start a thread for the rest.
    if (queue_.size() > idle_ && threads_.size() < thread_limit_) {
        try {
            std::thread thread([this] { worker_loop(); });
            const auto id = thread.get_id();
            threads_.emplace(id, std::move(thread));
            peak_threads_ = std::max(peak_threads_, threads_.size());
        } catch (const std::system_error& e) {
            log::error(log_target, "a blocking thread could not start", {log::text("error", e.what())});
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
    if (idle_ > 0) work_ready_.notify_one();
}

void BlockingPool::worker_loop() {
    current_pool = this;
    std::unique_lock lock(mutex_);
    while (true) {
        if (!queue_.empty()) {
            Job job = std::move(queue_.front());
            queue_.pop_front();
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
        const bool woken = work_ready_.wait_for(lock, keep_alive_, [this] { return !queue_.empty() || closed_; });
        --idle_;
        if (!woken) break;  // idle for the whole keep-alive
    }
    // Hand our own thread object to whoever joins next; we touch nothing after unlocking.
    auto node = threads_.extract(std::this_thread::get_id());
    if (!node.empty()) exited_.push_back(std::move(node.mapped()));
    if (threads_.empty()) all_exited_.notify_all();
}

void BlockingPool::reap_exited() {
    std::vector<std::thread> exited;
    {
        std::lock_guard lock(mutex_);
        exited.swap(exited_);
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
        all_exited_.wait(lock, [this] { return threads_.empty(); });
    }
    reap_exited();
}

BlockingPool::Stats BlockingPool::stats() const {
    std::lock_guard lock(mutex_);
    return Stats{threads_.size(), busy_, queue_.size(), peak_threads_};
}

}  // namespace zendrift::runtime

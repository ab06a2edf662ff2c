/*
 * Runs a numbered series of jobs with a bounded number in progress. A few worker coroutines share
 * one counter, and each takes the next index as soon as its last job ends. With five jobs and two
 * workers, 0 and 1 start together and whichever ends first is followed by 2. A job that throws
 * ends its worker, which makes the group cancel the others.
 */
#include "infra/runtime/limited.hpp"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include <boost/asio/cancellation_type.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace zendrift::runtime {

namespace {

namespace asio = boost::asio;

// What the workers of one run share. They all run on the calling task's
// strand, so taking the next index needs no lock.
struct Jobs {
    LimitedJob job;
    std::size_t count = 0;
    std::size_t next = 0;
};

asio::awaitable<void> work_through(std::shared_ptr<Jobs> jobs) {
    while (jobs->next < jobs->count) {
        const asio::cancellation_state state = co_await asio::this_coro::cancellation_state;
        // Tested before an index is taken, so a cancelled worker starts no further job.
        if (state.cancelled() != asio::cancellation_type::none) co_return;
        // Advanced before the job is awaited, or another worker would run the same index.
        const std::size_t index = jobs->next++;
        auto working = jobs->job(index);
        co_await std::move(working);
    }
}

struct StopOthersOnThrow {
    asio::cancellation_type_t operator()(const std::exception_ptr& thrown) const {
        return thrown ? asio::cancellation_type::terminal : asio::cancellation_type::none;
    }
};

}  // namespace

asio::awaitable<void> run_limited(std::size_t count, std::size_t at_once, LimitedJob job) {
    if (count == 0) co_return;
    auto jobs = std::make_shared<Jobs>(Jobs{std::move(job), count, 0});
    const auto executor = co_await asio::this_coro::executor;
    using Worker = decltype(asio::co_spawn(executor, work_through(jobs), asio::deferred));
    std::vector<Worker> workers;
    // At least one worker and no more than there are jobs: 0 at once gives 1, and 8 for 3 jobs
    // gives 3.
    const std::size_t worker_count = std::min(std::max<std::size_t>(at_once, 1), count);
    workers.reserve(worker_count);
    for (std::size_t i = 0; i < worker_count; ++i) {
        // Deferred, so no worker runs before the group is awaited.
        workers.push_back(asio::co_spawn(executor, work_through(jobs), asio::deferred));
    }
    auto group = asio::experimental::make_parallel_group(std::move(workers));
    auto waiting = group.async_wait(StopOthersOnThrow{}, asio::use_awaitable);
    // Resumes only after every worker has ended. The order lists worker numbers as they finished,
    // while failures is indexed by worker.
    auto [order, failures] = co_await std::move(waiting);
    // The first to fail, not the cancellations it caused.
    for (const std::size_t index : order) {
        if (failures[index]) std::rethrow_exception(failures[index]);
    }
}

}  // namespace zendrift::runtime

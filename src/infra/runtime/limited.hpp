#pragma once
// Bounded fan-out within one task:
//
//   auto job = [store, urls](std::size_t index) { return images::prefetch(store, urls[index]); };
//   auto fetching = runtime::run_limited(urls.size(), 8, std::move(job));
//   co_await std::move(fetching);
//
// Jobs start in index order as earlier ones end, at most `at_once` in flight,
// all on the calling task's executor. Aborting the calling task cancels the
// jobs in flight and starts no other; a job's exception does the same to the
// others and is rethrown once they have ended.

#include <cstddef>
#include <functional>

#include <boost/asio/awaitable.hpp>

namespace zendrift::runtime {

using LimitedJob = std::function<boost::asio::awaitable<void>(std::size_t index)>;

// Runs job(0) … job(count - 1); an `at_once` of 0 counts as 1.
boost::asio::awaitable<void> run_limited(std::size_t count, std::size_t at_once, LimitedJob job);

}  // namespace zendrift::runtime

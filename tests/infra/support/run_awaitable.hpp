#pragma once
// Runs one coroutine to its end from a test's thread.

#include <chrono>
#include <future>
#include <stdexcept>
#include <utility>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

namespace zendrift::testing_support {

// Fails the test by exception rather than hanging it when the coroutine never ends.
template <class T, class Executor>
T run_awaitable(const Executor& executor, boost::asio::awaitable<T> task,
                std::chrono::seconds limit = std::chrono::seconds(20)) {
    auto result = boost::asio::co_spawn(executor, std::move(task), boost::asio::use_future);
    if (result.wait_for(limit) != std::future_status::ready) throw std::runtime_error("the coroutine did not finish");
    return result.get();
}

}  // namespace zendrift::testing_support

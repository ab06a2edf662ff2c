#pragma once
// Any number of requests of one type at the same time inside the calling
// task, as join_all (fetching.hpp) does for a fixed set: the first failure in
// time ends the join and cancels the rest; aborting the task cancels them all.

#include <cstddef>
#include <exception>
#include <expected>
#include <utility>
#include <vector>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "core/services/fetching.hpp"
#include "infra/api/requests.hpp"
#include "infra/error.hpp"

namespace zendrift::services::meta::detail {

template <class T>
using Fallible = boost::asio::awaitable<std::expected<T, ServiceError>>;

// The values in the order of `operations`.
template <class T>
Fallible<std::vector<T>> join_each(std::vector<Fallible<T>> operations) {
    namespace asio = boost::asio;
    if (operations.empty()) co_return std::vector<T>{};
    const auto executor = co_await asio::this_coro::executor;
    using Spawned = decltype(asio::co_spawn(executor, std::move(operations.front()), asio::deferred));
    std::vector<Spawned> spawned;
    spawned.reserve(operations.size());
    for (Fallible<T>& operation : operations) {
        spawned.push_back(asio::co_spawn(executor, std::move(operation), asio::deferred));
    }

    auto group = asio::experimental::make_parallel_group(std::move(spawned));
    auto waiting = group.async_wait(services::detail::CancelOnFailure{}, asio::use_awaitable);
    auto [order, thrown, results] = co_await std::move(waiting);
    // The requests a failure cancelled end by throwing afterwards; that is not theirs to report.
    for (const std::size_t index : order) {
        if (thrown[index]) std::rethrow_exception(thrown[index]);
        if (!results[index]) co_return std::unexpected(std::move(results[index].error()));
    }
    std::vector<T> values;
    values.reserve(results.size());
    for (auto& result : results) values.push_back(std::move(*result));
    co_return values;
}

// One statistics-API GET with its decoder, its failure already a ServiceError.
// The request is copied before this returns.
template <class Decoder>
auto fetch_rows(const api::ApiClient& client, const api::ApiRequest& request, Decoder decode) {
    return services::mapped(api::get_json(client, request, decode));
}

}  // namespace zendrift::services::meta::detail

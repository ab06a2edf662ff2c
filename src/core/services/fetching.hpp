#pragma once
// Helpers of the services' fetches. join_all runs independent requests at
// the same time inside the calling task and ends at the first failure,
// cancelling the requests still open:
//
//   auto profiles = api::players_steam(api, ids);
//   auto rank = fetch_rank(api, id);
//   auto both = services::join_all(std::move(profiles), std::move(rank));
//   std::expected<std::tuple<Profiles, Rank>, ServiceError> r = co_await std::move(both);
//
// Each value type must be default-constructible (co_spawn's rule).

#include <array>
#include <cstddef>
#include <exception>
#include <optional>
#include <expected>
#include <tuple>
#include <utility>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/cancellation_type.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "infra/error.hpp"

namespace zendrift::services {

namespace detail {

// The group's cancel condition: a thrown exception or an error value stops the others.
struct CancelOnFailure {
    template <class R>
    boost::asio::cancellation_type_t operator()(const std::exception_ptr& thrown, const R& result) const {
        return thrown || !result ? boost::asio::cancellation_type::terminal : boost::asio::cancellation_type::none;
    }
};

template <class... Ts, class Outcome, std::size_t... I>
std::expected<std::tuple<Ts...>, ServiceError> first_failure_or_values(Outcome& outcome, std::index_sequence<I...>) {
    constexpr std::size_t count = sizeof...(Ts);
    const std::array<std::size_t, count>& order = std::get<0>(outcome);
    const std::array<std::exception_ptr, count> thrown{std::get<1 + 2 * I>(outcome)...};
    const std::array<bool, count> failed{(!std::get<2 + 2 * I>(outcome).has_value())...};

    // In completion order: the first error value wins; the requests it cancelled
    // then end by throwing, which is not theirs to report.
    std::optional<std::size_t> failure;
    for (const std::size_t index : order) {
        if (thrown[index]) {
            if (!failure) std::rethrow_exception(thrown[index]);
        } else if (failed[index] && !failure) {
            failure = index;
        }
    }
    if (failure) {
        std::optional<ServiceError> error;
        ((I == *failure ? (void)error.emplace(std::move(std::get<2 + 2 * I>(outcome).error())) : (void)0), ...);
        return std::unexpected(std::move(*error));
    }
    return std::tuple<Ts...>(std::move(*std::get<2 + 2 * I>(outcome))...);
}

}  // namespace detail

// The infrastructure error of a read turned into the service error.
template <class T>
boost::asio::awaitable<std::expected<T, ServiceError>> mapped(
    boost::asio::awaitable<std::expected<T, InfraError>> reading) {
    std::expected<T, InfraError> result = co_await std::move(reading);
    if (!result) co_return std::unexpected(error::map_infra_error(std::move(result.error())));
    co_return std::move(*result);
}

template <class... Ts>
boost::asio::awaitable<std::expected<std::tuple<Ts...>, ServiceError>> join_all(
    boost::asio::awaitable<std::expected<Ts, ServiceError>>... fetches) {
    auto executor = co_await boost::asio::this_coro::executor;
    auto group = boost::asio::experimental::make_parallel_group(
        boost::asio::co_spawn(executor, std::move(fetches), boost::asio::deferred)...);
    auto waiting = group.async_wait(detail::CancelOnFailure{}, boost::asio::use_awaitable);
    auto outcome = co_await std::move(waiting);
    co_return detail::first_failure_or_values<Ts...>(outcome, std::index_sequence_for<Ts...>{});
}

}  // namespace zendrift::services

#pragma once
// The one shape of a screen's load. The feature states its service call, its
// builder (run on the worker, once per value: the cached copy first, the
// fresh one after), its `show` and its `finish`:
//
//   auto call = [api, storage, id](bridge::ValueSender<domain::MatchDetail> sender) {
//       return services::matches::detail(id, api, storage, std::move(sender));
//   };
//   auto build = [stores](domain::MatchDetail detail) -> boost::asio::awaitable<MatchDetailView> {
//       auto icons = images::load_many(stores, hero_icon_urls(detail), view::hero_icon_edge);
//       images::PictureMap loaded = co_await std::move(icons);
//       co_return make_view(std::move(detail), std::move(loaded));
//   };
//   auto show = [](GlobalsHolder& globals, MatchDetailView view) {
//       globals.match_detail_state()->set_teams(to_model(view.teams));
//   };
//   auto finish = [](GlobalsHolder& globals, view::LoadOutcomeCodes codes) { ... };
//   auto loading = bridge::load_view<domain::MatchDetail>(bridge->globals, std::move(ticket), std::move(call),
//                                                        std::move(build), std::move(show), std::move(finish));
//   co_await std::move(loading);
//
// A builder's pictures that are not in the caches do not hold its rows back:
// they come as pictures still coming (images::load_many), shown as they arrive.
//
// A forced refresh of what the screen already shows passes CachedCopy::OnScreen:
// the cached copy its load sends first is not built nor shown again, only the
// fresh one. Loads of several keys at once (the followed players) go through
// load_views, or receive_each when the values are gathered on the worker.
//
// Each built value is posted as one continuation under the ticket (dropped
// when the request is no longer current or the globals are gone); the load's
// end follows as the outcome pair of view::error_code, which logs a failure.
// Build the callables as named locals, never inside the co_await (a g++ 12
// fault destroys such temporaries twice).

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/cancellation_type.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "app/bridge/post.hpp"
#include "app/bridge/task_slot.hpp"
#include "app/bridge/globals_handle.hpp"
#include "core/services/swr.hpp"
#include "core/view/load_outcome.hpp"
#include "infra/runtime/channel.hpp"
#include "infra/runtime/limited.hpp"

namespace zendrift::app::bridge {

// What a service call of a load is given to send its values through.
template <class T>
using ValueSender = runtime::Sender<services::CachedValue<T>>;

// Whether the cached copy a load sends first is still to be shown, or is the
// one already on screen (a forced refresh: only the fresh copy goes on).
enum class CachedCopy : std::uint8_t { Show, OnScreen };

// Logs a failed load, on the worker, in place of view::error_code's lines:
// for a screen whose failures have lines of their own.
using FailureLog = std::function<void(const services::swr::LoadFailure&)>;

// One load of several at once: its key, and what its cached copy is.
template <class Key>
struct KeyedLoad {
    Key key;
    CachedCopy cached = CachedCopy::Show;
};

namespace detail {

template <class R>
struct Awaited {
    using type = R;
    static constexpr bool is_awaitable = false;
};
template <class R, class E>
struct Awaited<boost::asio::awaitable<R, E>> {
    using type = R;
    static constexpr bool is_awaitable = true;
};

// What the builder gives for a T, whether it is a coroutine or not.
template <class Build, class T>
using Built = typename Awaited<std::invoke_result_t<Build&, T>>::type;

template <class Build, class T>
boost::asio::awaitable<Built<Build, T>> build_rows(Build& build, T value) {
    if constexpr (Awaited<std::invoke_result_t<Build&, T>>::is_awaitable) {
        auto building = std::invoke(build, std::move(value));
        co_return co_await std::move(building);
    } else {
        co_return std::invoke(build, std::move(value));
    }
}

// Hands each value to `on_value` in sending order until the end marker. A
// cached copy is always stale under a forced refresh, and a fresh one never.
template <class T, class OnValue>
boost::asio::awaitable<void> drain(runtime::Receiver<services::CachedValue<T>> receiver, OnValue on_value,
                                   CachedCopy cached) {
    while (true) {
        auto receiving = receiver.receive();
        std::optional<services::CachedValue<T>> next = co_await std::move(receiving);
        if (!next) co_return;
        if (cached == CachedCopy::OnScreen && next->stale) continue;
        if constexpr (Awaited<std::invoke_result_t<OnValue&, T>>::is_awaitable) {
            auto handling = std::invoke(on_value, std::move(next->value));
            co_await std::move(handling);
        } else {
            std::invoke(on_value, std::move(next->value));
        }
    }
}

// A failure of either half stops the other; a normal end waits for both.
struct StopOthersOnThrow {
    template <class... Results>
    boost::asio::cancellation_type_t operator()(const std::exception_ptr& thrown, const Results&...) const {
        return thrown ? boost::asio::cancellation_type::terminal : boost::asio::cancellation_type::none;
    }
};

template <class T, class Build, class Show>
struct PostRows {
    GlobalsHandle globals;
    RequestTicket ticket;
    Build build;
    // Shared by the continuations of both values.
    std::shared_ptr<Show> show;

    boost::asio::awaitable<void> operator()(T value) {
        auto building = build_rows(build, std::move(value));
        Built<Build, T> rows = co_await std::move(building);
        Continuation showing = [show = show, rows = std::move(rows)](GlobalsHolder& live) mutable {
            (*show)(live, std::move(rows));
        };
        bridge::post(globals, ticket, std::move(showing));
    }
};

}  // namespace detail

// Runs the service call with the sending end of a new channel and, within the
// calling task, hands every value it sends to `on_value` (awaited when it is a
// coroutine), in order, as it arrives; gives the call's result once both have
// ended. Aborting the task stops both.
template <class T, class Call, class OnValue>
boost::asio::awaitable<services::swr::LoadResult> receive_values(Call call, OnValue on_value,
                                                                 CachedCopy cached = CachedCopy::Show) {
    const auto executor = co_await boost::asio::this_coro::executor;
    auto channel = services::swr::channel<T>(executor);
    boost::asio::awaitable<services::swr::LoadResult> loading = std::invoke(std::move(call), std::move(channel.first));
    boost::asio::awaitable<void> receiving = detail::drain<T>(std::move(channel.second), std::move(on_value), cached);
    auto group = boost::asio::experimental::make_parallel_group(
        boost::asio::co_spawn(executor, std::move(loading), boost::asio::deferred),
        boost::asio::co_spawn(executor, std::move(receiving), boost::asio::deferred));
    auto waiting = group.async_wait(detail::StopOthersOnThrow{}, boost::asio::use_awaitable);
    auto outcome = co_await std::move(waiting);
    // The builder's failure comes first: the call's is only its consequence.
    if (const std::exception_ptr& thrown = std::get<3>(outcome)) std::rethrow_exception(thrown);
    if (const std::exception_ptr& thrown = std::get<1>(outcome)) std::rethrow_exception(thrown);
    co_return std::move(std::get<2>(outcome));
}

// The load of a screen in a task slot: see the example at the top.
//   call(ValueSender<T>) -> awaitable<swr::LoadResult>
//   build(T) -> Rows, or awaitable<Rows>            (worker)
//   show(GlobalsHolder&, Rows)                      (interface thread, up to twice)
//   finish(GlobalsHolder&, view::LoadOutcomeCodes)  (interface thread, once, last)
template <class T, class Call, class Build, class Show, class Finish>
boost::asio::awaitable<void> load_view(GlobalsHandle globals, RequestTicket ticket, Call call, Build build, Show show,
                                       Finish finish, CachedCopy cached = CachedCopy::Show,
                                       FailureLog log_failure = {}) {
    detail::PostRows<T, Build, Show> post_rows{globals, ticket, std::move(build),
                                               std::make_shared<Show>(std::move(show))};
    auto receiving = receive_values<T>(std::move(call), std::move(post_rows), cached);
    const services::swr::LoadResult result = co_await std::move(receiving);
    if (log_failure && !result) log_failure(result.error());
    const view::LoadOutcomeCodes codes = log_failure ? view::outcome_codes(result) : view::error_code(result);
    Continuation ending = [finish = std::move(finish), codes](GlobalsHolder& live) mutable { finish(live, codes); };
    bridge::post(std::move(globals), std::move(ticket), std::move(ending));
}

// The loads of several keys under one ticket, each run as load_view runs it
// and at most `at_once` at a time, started in the keys' order; every value
// and every end comes with its key.
//   make_call(const Key&) -> Call                     (as load_view's call)
//   build(Key, T) -> Rows, or awaitable<Rows>         (worker)
//   show(GlobalsHolder&, const Key&, Rows)            (interface thread)
//   finish(GlobalsHolder&, const Key&, view::LoadOutcomeCodes)  (interface thread, once per key)
//   log_failure(const Key&, const LoadFailure&)      (worker; as load_view's, when given)
template <class T, class Key, class MakeCall, class Build, class Show, class Finish>
boost::asio::awaitable<void> load_views(
    GlobalsHandle globals, RequestTicket ticket, std::vector<KeyedLoad<Key>> loads, std::size_t at_once,
    MakeCall make_call, Build build, Show show, Finish finish,
    std::type_identity_t<std::function<void(const Key&, const services::swr::LoadFailure&)>> log_failure = {}) {
    struct Shared {
        std::vector<KeyedLoad<Key>> loads;
        MakeCall make_call;
        Build build;
        Show show;
        Finish finish;
        std::function<void(const Key&, const services::swr::LoadFailure&)> log_failure;
    };
    auto shared = std::make_shared<Shared>(Shared{std::move(loads), std::move(make_call), std::move(build),
                                                  std::move(show), std::move(finish), std::move(log_failure)});
    auto job = [globals, ticket, shared](std::size_t index) {
        const KeyedLoad<Key>& load = shared->loads[index];
        auto build_one = [shared, key = load.key](T value) { return std::invoke(shared->build, key, std::move(value)); };
        auto show_one = [shared, key = load.key](GlobalsHolder& live, auto rows) {
            std::invoke(shared->show, live, key, std::move(rows));
        };
        auto finish_one = [shared, key = load.key](GlobalsHolder& live, view::LoadOutcomeCodes codes) {
            std::invoke(shared->finish, live, key, codes);
        };
        FailureLog log_one;
        if (shared->log_failure) {
            log_one = [shared, key = load.key](const services::swr::LoadFailure& failure) {
                shared->log_failure(key, failure);
            };
        }
        return load_view<T>(globals, ticket, std::invoke(shared->make_call, load.key), std::move(build_one),
                            std::move(show_one), std::move(finish_one), load.cached, std::move(log_one));
    };
    const std::size_t count = shared->loads.size();
    auto loading = runtime::run_limited(count, at_once, std::move(job));
    co_await std::move(loading);
}

namespace detail {

// What the loads of one receive_each share.
template <class Key, class MakeCall, class OnValue, class OnEnd>
struct ReceiveEach {
    std::vector<KeyedLoad<Key>> loads;
    MakeCall make_call;
    OnValue on_value;
    OnEnd on_end;
    bool stopped = false;  // on the calling task's strand, like every load of it
};

template <class T, class Shared>
boost::asio::awaitable<void> receive_one(std::shared_ptr<Shared> shared, std::size_t index) {
    if (shared->stopped) co_return;
    const auto& load = shared->loads[index];
    auto on_one = [shared, &key = load.key](T value) { return std::invoke(shared->on_value, key, std::move(value)); };
    auto call = std::invoke(shared->make_call, load.key);
    auto receiving = receive_values<T>(std::move(call), std::move(on_one), load.cached);
    const services::swr::LoadResult result = co_await std::move(receiving);
    if (!std::invoke(shared->on_end, load.key, result)) shared->stopped = true;
}

}  // namespace detail

// The per-key receive_values, for values gathered on the worker rather than
// shown: each key's values go to on_value(key, T) as they arrive, and its
// result to on_end(key, result), which stops the keys not yet started when
// it gives false. At most `at_once` at a time, in the keys' order.
//   make_call(const Key&) -> Call; on_value(const Key&, T); on_end(const Key&, const swr::LoadResult&) -> bool
template <class T, class Key, class MakeCall, class OnValue, class OnEnd>
boost::asio::awaitable<void> receive_each(std::vector<KeyedLoad<Key>> loads, std::size_t at_once, MakeCall make_call,
                                          OnValue on_value, OnEnd on_end) {
    using Shared = detail::ReceiveEach<Key, MakeCall, OnValue, OnEnd>;
    auto shared = std::make_shared<Shared>(
        Shared{std::move(loads), std::move(make_call), std::move(on_value), std::move(on_end), false});
    auto job = [shared](std::size_t index) { return detail::receive_one<T>(shared, index); };
    const std::size_t count = shared->loads.size();
    auto loading = runtime::run_limited(count, at_once, std::move(job));
    co_await std::move(loading);
}

// A load of one result without a cache (a search, an update check, a download): the
// call's outcome, whatever it is, built on the worker and shown under the
// ticket. `call` is not started before this is awaited.
//   build(R) -> Rows, or awaitable<Rows>; show(GlobalsHolder&, Rows)
template <class R, class Build, class Show>
boost::asio::awaitable<void> load_once(GlobalsHandle globals, RequestTicket ticket, boost::asio::awaitable<R> call,
                                       Build build, Show show) {
    R outcome = co_await std::move(call);
    auto building = detail::build_rows(build, std::move(outcome));
    detail::Built<Build, R> rows = co_await std::move(building);
    Continuation showing = [show = std::move(show), rows = std::move(rows)](GlobalsHolder& live) mutable {
        show(live, std::move(rows));
    };
    bridge::post(std::move(globals), std::move(ticket), std::move(showing));
}

}  // namespace zendrift::app::bridge

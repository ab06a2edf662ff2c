#include "app/features/heroes_warm.hpp"

#include <exception>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "app/bridge/shared_catalog.hpp"
#include "core/services/meta_hero_insights.hpp"
#include "core/view/item_rows.hpp"
#include "infra/images/prefetch.hpp"
#include "platform/log.hpp"

namespace zendrift::app::features::heroes_warm {

namespace {

namespace asio = boost::asio;

// The filter whose cache rows a hero page opened with the defaults reads.
const services::meta::MetaFilter warm_filter{std::nullopt, 1};

// Items of a list shared by the workers of one pool. They all run on the
// calling task's executor, so they take turns and need no lock.
template <class T>
struct WorkList {
    std::vector<T> items;
    std::size_t next = 0;
};

template <class T, class Work>
asio::awaitable<void> work_through(std::shared_ptr<WorkList<T>> list, Work work) {
    while (list->next < list->items.size()) {
        T item = list->items[list->next++];
        auto working = work(std::move(item));
        co_await std::move(working);
    }
}

// Runs `work` over every item with at most `at_once` of them in flight.
template <class T, class Work>
asio::awaitable<void> for_each_limited(std::vector<T> items, std::size_t at_once, Work work) {
    if (items.empty()) co_return;
    auto list = std::make_shared<WorkList<T>>(WorkList<T>{std::move(items), 0});
    const auto executor = co_await asio::this_coro::executor;
    using Worker = decltype(asio::co_spawn(executor, work_through(list, work), asio::deferred));
    std::vector<Worker> workers;
    const std::size_t count = std::min(at_once, list->items.size());
    for (std::size_t i = 0; i < count; ++i) workers.push_back(asio::co_spawn(executor, work_through(list, work), asio::deferred));
    auto group = asio::experimental::make_parallel_group(std::move(workers));
    auto waiting = group.async_wait(asio::experimental::wait_for_all(), asio::use_awaitable);
    auto [order, failures] = co_await std::move(waiting);
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

}  // namespace

asio::awaitable<void> warm_hero(std::shared_ptr<const Bridge> shared, std::shared_ptr<const domain::CatalogData> catalog,
                                std::uint32_t hero) {
    const auto executor = co_await asio::this_coro::executor;
    auto channel = services::swr::channel<domain::HeroInsights>(executor);
    auto loading = services::meta::hero_insights(shared->services.storage, shared->services.api, hero, warm_filter,
                                                 catalog, std::move(channel.first));
    const services::swr::LoadResult result = co_await std::move(loading);

    // The load has ended: every value it sent is waiting, the fresh one last.
    std::optional<domain::HeroInsights> kept;
    while (true) {
        auto receiving = channel.second.receive();
        std::optional<services::CachedValue<domain::HeroInsights>> next = co_await std::move(receiving);
        if (!next) break;
        kept = std::move(next->value);
    }
    if (!result) {
        log::debug(LOG_TARGET, "hero page could not be fetched ahead",
                   {log::number("hero", hero), log::display("error", result.error().display())});
    }
    if (!kept) co_return;

    std::vector<std::string> addresses;
    std::unordered_set<std::string> seen;
    for (std::string& url : view::hero_page_image_urls(*kept, *catalog)) {
        if (seen.insert(url).second) addresses.push_back(std::move(url));
    }
    const images::ImageStore store = shared->images.store;
    auto prefetch = [store](std::string url) { return images::prefetch(store, std::move(url)); };
    auto fetching = for_each_limited(std::move(addresses), prefetches_per_hero, std::move(prefetch));
    co_await std::move(fetching);
}

asio::awaitable<void> warm(std::vector<std::uint32_t> heroes, std::shared_ptr<const Bridge> shared) {
    auto waiting = bridge::catalog(shared);
    CatalogResult catalog = co_await std::move(waiting);
    if (!catalog) co_return;

    if (!heroes.empty()) {
        auto first = warm_hero(shared, *catalog, heroes.front());
        co_await std::move(first);
        heroes.erase(heroes.begin());
    }
    auto each = [shared, data = *catalog](std::uint32_t hero) { return warm_hero(shared, data, hero); };
    auto others = for_each_limited(std::move(heroes), heroes_at_once, std::move(each));
    co_await std::move(others);
    log::info(LOG_TARGET, "hero pages fetched ahead");
}

}  // namespace zendrift::app::features::heroes_warm

/*
 * Loads hero pages before anyone opens them, so that their data and icons are already cached. The
 * catalogue comes first, because the hero loads and the icon lists both need it. The first hero
 * then runs to its end before the rest start under a limit. For each hero the insights load
 * finishes, its last value is kept, and the icon addresses drawn from it are fetched under a
 * second limit.
 */
#include "app/features/heroes_warm.hpp"

#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include <boost/asio/this_coro.hpp>

#include "app/bridge/shared_catalog.hpp"
#include "core/services/meta_hero_insights.hpp"
#include "core/view/item_rows.hpp"
#include "infra/images/prefetch.hpp"
#include "infra/runtime/limited.hpp"
#include "platform/log.hpp"

namespace zendrift::app::features::heroes_warm {

namespace {

namespace asio = boost::asio;

// The filter whose cache rows a hero page opened with the defaults reads.
const services::meta::MetaFilter warm_filter{std::nullopt, 1};

}  // namespace

// Both shared pointers are taken by value, so the coroutine frame keeps the bridge and the
// catalogue alive across each suspension.
asio::awaitable<void> warm_hero(std::shared_ptr<const Bridge> shared, std::shared_ptr<const domain::CatalogData> catalog,
                                std::uint32_t hero) {
    const auto executor = co_await asio::this_coro::executor;
    auto channel = services::swr::channel<domain::HeroInsights>(executor);
    auto loading = services::meta::hero_insights(shared->services.storage, shared->services.api, hero, warm_filter,
                                                 catalog, std::move(channel.first));
    const services::swr::LoadResult result = co_await std::move(loading);

    // The load has ended: every value it sent is waiting, the fresh one last.
    std::optional<domain::HeroInsights> kept;
    // Each value replaces the one before, so the last one received wins; an empty optional ends
    // the loop.
    while (true) {
        auto receiving = channel.second.receive();
        std::optional<services::CachedValue<domain::HeroInsights>> next = co_await std::move(receiving);
        if (!next) break;
        kept = std::move(next->value);
    }
    // A failed load is only logged: a value sent before the failure is still in `kept`, and its
    // icons are still fetched.
    if (!result) {
        log::debug(LOG_TARGET, "hero page could not be fetched ahead",
                   {log::number("hero", hero), log::display("error", result.error().display())});
    }
    if (!kept) co_return;

    std::vector<std::string> addresses;
    // Keeps the first of equal addresses, in order. `insert` copies the string, so moving it
    // afterwards leaves the set intact.
    std::unordered_set<std::string> seen;
    for (std::string& url : view::hero_page_image_urls(*kept, *catalog)) {
        if (seen.insert(url).second) addresses.push_back(std::move(url));
    }
    const images::ImageStore store = shared->images.store;
    // Read before the capture below moves the vector out.
    const std::size_t count = addresses.size();
    auto prefetch = [store, addresses = std::move(addresses)](std::size_t index) {
        return images::prefetch(store, addresses[index]);
    };
    auto fetching = runtime::run_limited(count, prefetches_per_hero, std::move(prefetch));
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
    // Counted after the first hero is erased, so the limited run does not repeat it. With 4 heroes
    // at once and 8 downloads each, at most 32 icon downloads run together here.
    const std::size_t count = heroes.size();
    auto each = [shared, data = *catalog, heroes = std::move(heroes)](std::size_t index) {
        return warm_hero(shared, data, heroes[index]);
    };
    auto others = runtime::run_limited(count, heroes_at_once, std::move(each));
    co_await std::move(others);
    log::info(LOG_TARGET, "hero pages fetched ahead");
}

}  // namespace zendrift::app::features::heroes_warm

/*
 * Sets off the first loads and chooses the profile to open. start launches the catalogue load, the
 * heroes list and the friends refresh, then opens the own account; without one, a background task
 * reads the favourites and posts the opening of the first back to the interface.
 */
#include "app/features/start.hpp"

#include <mutex>
#include <utility>

#include "app/bridge/post.hpp"
#include "app/bridge/shared_catalog.hpp"
#include "app/features/friends.hpp"
#include "app/features/player.hpp"
#include "app/globals/globals_holder.hpp"
#include "platform/log.hpp"
#include "app/features/heroes.hpp"

namespace zendrift::app::features {

// Holds the bridge by value, since start does not wait for this task.
boost::asio::awaitable<void> load_catalog_at_start(std::shared_ptr<const Bridge> bridge) {
    auto refreshing = bridge::refresh_catalog(std::move(bridge));
    co_await std::move(refreshing);
}

boost::asio::awaitable<void> load_favourites_at_start(std::shared_ptr<const Bridge> bridge,
                                                      std::shared_ptr<PlayerFeature> player) {
    auto listing = storage::favorites::list(bridge->services.storage);
    auto favourites = co_await std::move(listing);
    if (!favourites) {
        log::warn(LOG_TARGET, "favourites unavailable at startup",
                  {log::display("error", favourites.error().display())});
        co_return;
    }
    // No favourites is no failure: nothing is opened and nothing logged.
    if (favourites->empty()) co_return;
    // Listed oldest-added first, ties by account.
    const std::uint32_t first = favourites->front().account_id;
    bridge::post(bridge->globals, [player = std::move(player), first](GlobalsHolder& live) {
        open_first_favourite(player, live, first);
    });
}

// The test and the opening share one call on the interface thread, so no user action can fall
// between them.
void open_first_favourite(const std::shared_ptr<PlayerFeature>& player, GlobalsHolder& globals, std::uint32_t account) {
    // The user may have opened a profile while the list was read.
    if (player->account()) return;
    player::open(player, globals, account);
}

void start(const Features& features, GlobalsHolder& globals) {
    boost::asio::awaitable<void> catalog = load_catalog_at_start(features.bridge);
    features.bridge->runtime->spawn(std::move(catalog));

    // Loaded once now, whichever page is shown.
    bool list_started = false;
    {
        std::lock_guard lock(features.heroes->mutex);
        // Marks the list as started and tells whether it already was, in one step under the lock,
        // so a list already begun is not loaded twice. The load itself runs after the lock is
        // released.
        list_started = std::exchange(features.heroes->state.list_started, true);
    }
    if (!list_started) heroes::load(features.heroes, globals);
    friends::refresh(features.friends, globals, false);

    // The own account takes precedence, and the favourites are then not read at all.
    if (const std::optional<std::uint32_t> own = features.bridge->own_account.get()) {
        player::open(features.player, globals, *own);
        return;
    }
    boost::asio::awaitable<void> favourites = load_favourites_at_start(features.bridge, features.player);
    features.bridge->runtime->spawn(std::move(favourites));
}

}  // namespace zendrift::app::features

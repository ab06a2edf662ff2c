#pragma once
// The followed players as the user changes them: the profile header's star,
// the ladder's "Retirer des favoris" and the follow of the account chosen as
// the user's own. Each change is a detached task of the favourites record's
// queue; its continuation marks the header and refreshes the ladder.

#include <cstdint>
#include <memory>
#include <string_view>

#include <boost/asio/awaitable.hpp>

#include "app/features/features.hpp"

namespace zendrift::app {

class GlobalsHolder;

namespace features::wiring_player {

// PlayerState.toggle_favourite: the shown (or opening) account; nothing
// without one. The star changes only when the result comes back.
void on_toggle_favourite(const std::shared_ptr<FavouritesFeature>& favourites);
// Queues the follow of the own account.
void start_follow(const std::shared_ptr<FavouritesFeature>& favourites, std::uint32_t account);

// Task bodies.
boost::asio::awaitable<void> toggle_favourite(std::shared_ptr<FavouritesFeature> favourites, std::uint32_t account);
boost::asio::awaitable<void> follow(std::shared_ptr<FavouritesFeature> favourites, std::uint32_t account);

// Continuation of follow, only when it added the account.
void show_followed(const std::shared_ptr<FavouritesFeature>& favourites, GlobalsHolder& globals, std::uint32_t account);

}  // namespace features::wiring_player

namespace features::wiring {

// FriendsState.remove_favourite with a row's account; a text that is not an
// account does nothing.
void on_remove_favourite(const std::shared_ptr<FavouritesFeature>& favourites, std::string_view account_text);

// Task body: the account is no longer followed afterwards, however often the
// row was pressed.
boost::asio::awaitable<void> remove_favourite(std::shared_ptr<FavouritesFeature> favourites, std::uint32_t account);

// Continuation of a change: the header's star when that account is shown,
// then the ladder.
void show_favourite_changed(const std::shared_ptr<FavouritesFeature>& favourites, GlobalsHolder& globals,
                            std::uint32_t account, bool is_favourite);

// Interface thread, once: the handlers of the star and of the ladder's removal.
void install_favourites(const std::shared_ptr<FavouritesFeature>& favourites, GlobalsHolder& globals);

}  // namespace features::wiring
}  // namespace zendrift::app

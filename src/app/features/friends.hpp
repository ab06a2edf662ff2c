#pragma once
// The friends ladder: the refresh of the followed players (at most three
// snapshot loads at once, the matches shared with the user beside them), its
// continuations, the ladder rebuild (sorted on the worker, the latest one
// written), the order and the comparison's ticks.
// The comparison builds on this file, never the other way.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <QAbstractItemModel>

#include <boost/asio/awaitable.hpp>

#include "app/features/features.hpp"
#include "app/features/friend_summary.hpp"
#include "app/globals/states.hpp"

namespace zendrift::app {

class GlobalsHolder;

namespace features::friends {

inline constexpr std::string_view LOG_TARGET = "zendrift::features::friends";

using ::zendrift::features::friends::FriendSummary;
using ::zendrift::features::friends::load_friend_summary;

// Snapshot loads in progress at once; the shared matches are not counted.
inline constexpr std::size_t MAX_REFRESHING = 3;
// How many ticked players a comparison takes.
inline constexpr int MIN_COMPARE = 2;
inline constexpr int MAX_COMPARE = 4;

// Interface thread: the followed players' ladder on one hero as a model,
// the row of `marked` highlighted.
std::unique_ptr<QAbstractItemModel> hero_ladder_rows(const std::shared_ptr<FriendsFeature>& feature,
                                                     std::uint32_t hero, std::optional<std::uint32_t> marked);

// Interface thread. Starts a refresh of every followed player in the
// friends slot; `forced` (F5 on the Friends page only) fetches every
// snapshot even when its cached copy is fresh.
void refresh(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals, bool forced);

// The refresh task: the favourites, then the players and the shared matches.
boost::asio::awaitable<void> load(std::shared_ptr<FriendsFeature> feature, RequestTicket ticket, bool forced);

// The own account's shared matches; without an own account, clear_mates.
boost::asio::awaitable<void> load_mates(std::shared_ptr<FriendsFeature> feature, RequestTicket ticket);

// Continuations (interface thread, request already checked). Those that
// change the ladder's state start its rebuild: the sorted rows and the
// ladder's properties are written when it ends, the latest rebuild's only.
void show_list(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals,
               std::vector<std::uint32_t> followed);
void show(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals, std::uint32_t account,
          FriendSummary line);
// The player's load failed: the banner, and its line no longer waits.
void show_refresh_error(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals, std::uint32_t account,
                        UiErrorCode::Value code);
void show_error(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals, UiErrorCode::Value code);
void show_mates(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals,
                std::vector<domain::MateStat> mates);
void clear_mates(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals);

// Interface thread: the ladder's order (0 rank, 1 win rate, 2 KDA, 3 matches),
// rebuilt like the continuations'; other keys are ignored.
void sort_by(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals, int key);
// Interface thread: ticks the account, or unticks it when it is ticked; a
// fifth tick is ignored. A text that is no account identifier does nothing.
void compare_with(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals,
                  std::string_view account_text);

// Interface thread, once: the handlers of sort_by, retry_refresh and
// compare_with (the comparison installs its own).
void install(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals);

}  // namespace features::friends
}  // namespace zendrift::app

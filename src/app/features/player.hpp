#pragma once
// The profile of one player: open, refresh and their load, the rows written
// into PlayerState (header, tiles, recent form, activity, per-hero table,
// history), the end of a load, the two header marks and the history filters.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <boost/asio/awaitable.hpp>

#include "app/features/features.hpp"
#include "app/globals/states.hpp"
#include "core/view/player_view.hpp"

namespace zendrift::app {

class GlobalsHolder;

namespace features::player {

inline constexpr std::string_view LOG_TARGET = "zendrift::features::player";

// Interface thread: the history filters back to all results, all queues,
// every hero.
void reset_player_fields(GlobalsHolder& globals);

// Interface thread. Starts a full load of the account; the screen shows
// "loading" until the first value arrives.
void open(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals, std::uint32_t account);

// Interface thread. A loaded profile is fetched again while it stays on
// screen; otherwise the current account is opened afresh.
void refresh(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals);

// The task of open and refresh: the catalogue, the favourite flag, then one
// view posted per value of the snapshot load, and the load's end.
boost::asio::awaitable<void> load_view(std::shared_ptr<PlayerFeature> feature, RequestTicket ticket,
                                       std::uint32_t account, bool forced);

// Continuations (interface thread, request already checked).
void show(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals, view::PlayerView view);
void show_error(GlobalsHolder& globals, UiErrorCode::Value code);
void finish_load(GlobalsHolder& globals, UiErrorCode::Value nothing_to_show, UiErrorCode::Value cached_kept);

// Interface thread: the star of the header, when that account is shown.
void mark_favourite(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals, std::uint32_t account,
                    bool is_favourite);
// Interface thread: the own-profile mark of the header and of the sidebar.
void update_me_mark(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals);

// Interface thread: the same column again reverses it; a new column starts
// A to Z for names and largest first for numbers.
void sort_hero_table(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals, int column);

// Interface thread: the history rows under the filters on screen, picked on
// the worker; a later change, or a view loaded since, wins.
void apply_history_filters(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals);

// Interface thread, once: the handlers of retry_player, refresh_player,
// history_filters_changed and sort_hero_stats.
void install(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals);

}  // namespace features::player
}  // namespace zendrift::app

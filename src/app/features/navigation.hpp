#pragma once
// The handlers that take the user from one screen to another: the window's
// and the sidebar's (back, refresh, page switch, own profile), a profile
// opened from another page, a match opened from the history and a player
// opened from a match.

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/features/features.hpp"

namespace zendrift::app {

class GlobalsHolder;

namespace features::wiring {

// Interface thread, once: installs the handlers of this file.
void install_navigation(const Features& features, GlobalsHolder& globals);

void on_back_requested(const Features& features, GlobalsHolder& globals, int page);
void on_refresh_requested(const Features& features, GlobalsHolder& globals, int page);
void on_page_changed(const Features& features, GlobalsHolder& globals, int page);
void on_open_my_profile(const Features& features, GlobalsHolder& globals);

// HeroesState.open_player and FriendsState.open_profile: that player's profile.
void on_open_profile(const Features& features, GlobalsHolder& globals, std::string_view account_text);

// PlayerState.open_match: the match of a history row, for the player shown.
void on_open_match(const Features& features, GlobalsHolder& globals, std::string_view match_text);
// MatchDetailState.open_player: leaves the detail for that player's profile.
void on_open_match_player(const Features& features, GlobalsHolder& globals, std::string_view account_text);

}  // namespace features::wiring
}  // namespace zendrift::app

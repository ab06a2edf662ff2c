/*
 * Ties role names to the fields of the two ladder row types and names the role that identifies a
 * row. Each name is paired by hand with a member of its own row type, so a renamed field must be
 * changed in its pair here too.
 */
#pragma once
// The roles of the ladders' rows: `FriendsState.ladder_rows` and the ladders
// of friends on a hero (`HeroesState.hero_ladder`, `PlayerState.player_hero_ladder`).

#include "app/globals/row_roles.hpp"
#include "core/view/friends_ladder.hpp"
#include "core/view/hero_ladder.hpp"

namespace zendrift::app {
ZENDRIFT_ROLES(view::HeroLadderEntry, role("position", &R::position), role("avatar", &R::avatar),
               role("account_id", &R::account_id), role("name", &R::name), role("initial", &R::initial),
               role("matches", &R::matches), role("win_rate", &R::win_rate), role("kda", &R::kda),
               role("win_ratio", &R::win_ratio), role("is_me", &R::is_me));
ZENDRIFT_ROLES(view::FriendRow, role("account_id", &R::account_id), role("position", &R::position),
               role("name", &R::name), role("initial", &R::initial), role("avatar", &R::avatar),
               role("rank", &R::rank), role("badge_image", &R::badge_image), role("win_rate", &R::win_rate),
               role("kda", &R::kda), role("matches", &R::matches), role("with_me", &R::with_me),
               role("is_me", &R::is_me), role("pending", &R::pending), role("ticked", &R::ticked));
// A player's position changes when the ladder is reordered, so the key is the account identifier,
// which stays with the player.
ZENDRIFT_ROW_KEY(view::HeroLadderEntry, "account_id");
ZENDRIFT_ROW_KEY(view::FriendRow, "account_id");
}  // namespace zendrift::app

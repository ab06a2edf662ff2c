#pragma once
// The roles of `MatchDetailState.teams`: one row per team, each with a model
// of its players, each of those with a model of its final items. The rows are
// the core's, finished on the worker.

#include "app/bridge/icon_tile.hpp"
#include "app/globals/row_roles.hpp"
#include "core/view/match_detail_rows.hpp"

namespace zendrift::app {
ZENDRIFT_ROLES(view::MatchPlayerRow, role("hero_icon", &R::hero_icon), role("account_text", &R::account_text),
               role("hero_name", &R::hero_name), role("level_text", &R::level_text), role("name", &R::name),
               role("kda_text", &R::kda_text), role("souls_text", &R::souls_text), role("items", &R::items),
               role("viewed_player", &R::viewed_player));
ZENDRIFT_ROLES(view::MatchTeamRow, role("players", &R::players), role("kills_text", &R::kills_text),
               role("souls_text", &R::souls_text), role("team", &R::team), role("won", &R::won));
}  // namespace zendrift::app

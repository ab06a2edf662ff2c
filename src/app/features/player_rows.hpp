/*
 * Ties role names to the fields of the core's row structs, so that the interface can read a row's
 * values by name, and names the role that serves as key for two of the row types.
 */
#pragma once
// The roles of the player view's models: `PlayerState.recent_form`,
// `activity_months`, `history_rows` and `hero_stats_rows`. The rows are the
// core's, finished on the worker.

#include "app/globals/row_roles.hpp"
#include "core/view/match_history_filter.hpp"
#include "core/view/per_hero.hpp"
#include "core/view/player_view.hpp"

namespace zendrift::app {
// The quoted name is what the interface sees, and the member pointer is where the value comes
// from. Renaming a field leaves the interface untouched; changing the string does not.
ZENDRIFT_ROLES(view::RecentFormEntry, role("won", &R::won));
ZENDRIFT_ROLES(view::ActivityMonth, role("matches_text", &R::matches_text),
               role("win_rate_text", &R::win_rate_text), role("month", &R::month), role("height", &R::height),
               role("win_fraction", &R::win_fraction), role("has_matches", &R::has_matches));
ZENDRIFT_ROLES(view::HistoryRow, role("duration_text", &R::duration_text), role("hero_name", &R::hero_name),
               role("kda_text", &R::kda_text), role("match_id_text", &R::match_id_text),
               role("kda_line", &R::kda_line), role("souls_text", &R::souls_text),
               role("has_hero_icon", &R::has_hero_icon), role("hero_icon", &R::hero_icon),
               role("started_ago_count", &R::started_ago_count), role("started_ago_unit", &R::started_ago_unit),
               role("queue", &R::queue), role("won", &R::won));
ZENDRIFT_ROLES(view::ProfileHeroRow, role("icon", &R::icon), role("average_kda", &R::average_kda), role("id", &R::id),
               role("kda", &R::kda), role("matches", &R::matches), role("name", &R::name),
               role("win_rate", &R::win_rate), role("win_ratio", &R::win_ratio));
// The key is given as a string, so it has to stay equal to a role name declared above for the same
// row type.
ZENDRIFT_ROW_KEY(view::HistoryRow, "match_id_text");
ZENDRIFT_ROW_KEY(view::ProfileHeroRow, "id");
}  // namespace zendrift::app

#pragma once
// The roles of `HeroesState.hero_list_rows` and of the hero page's three
// matchup lists. The rows are the core's, finished on the worker.

#include "app/globals/row_roles.hpp"
#include "core/view/hero_table.hpp"
#include "core/view/item_rows.hpp"

namespace zendrift::app {
ZENDRIFT_ROLES(view::HeroListRow, role("icon", &R::icon), role("id", &R::id), role("name", &R::name),
               role("win_rate", &R::win_rate), role("pick_rate", &R::pick_rate), role("ban_rate", &R::ban_rate),
               role("matches", &R::matches), role("win_ratio", &R::win_ratio), role("pick_ratio", &R::pick_ratio));
ZENDRIFT_ROLES(view::MatchupRowData, role("icon", &R::icon), role("hero_id_text", &R::hero_id_text),
               role("name", &R::name), role("win_rate_text", &R::win_rate), role("win_fraction", &R::win_ratio));
ZENDRIFT_ROW_KEY(view::HeroListRow, "id");
}  // namespace zendrift::app

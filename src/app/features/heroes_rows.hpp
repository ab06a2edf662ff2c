#pragma once
// The roles of `HeroesState.hero_list_rows`.

#include "app/globals/row_roles.hpp"
#include "core/view/hero_table.hpp"

namespace zendrift::app {
ZENDRIFT_ROLES(view::HeroListRow, role("icon", &R::icon), role("id", &R::id), role("name", &R::name),
               role("win_rate", &R::win_rate), role("pick_rate", &R::pick_rate), role("ban_rate", &R::ban_rate),
               role("matches", &R::matches), role("win_ratio", &R::win_ratio), role("pick_ratio", &R::pick_ratio));
ZENDRIFT_ROW_KEY(view::HeroListRow, "id");
}  // namespace zendrift::app

#pragma once
// The role of a row that is only a picture (view::IconTile).

#include "app/globals/row_roles.hpp"
#include "core/view/icon_tile.hpp"

namespace zendrift::app {
ZENDRIFT_ROLES(view::IconTile, role("icon", &R::icon));
}  // namespace zendrift::app

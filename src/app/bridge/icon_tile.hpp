#pragma once
// A row that is only a picture: a build's preview icons, a player's final items.

#include <optional>

#include "app/globals/row_roles.hpp"
#include "infra/images/picture.hpp"

namespace zendrift::app::bridge {

struct IconTile {
    std::optional<images::Picture> icon;  // none: the item keeps its place without a picture
};

}  // namespace zendrift::app::bridge

namespace zendrift::app {
ZENDRIFT_ROLES(bridge::IconTile, role("icon", &R::icon));
}  // namespace zendrift::app

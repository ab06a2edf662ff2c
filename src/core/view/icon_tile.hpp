#pragma once
// A row that is only a picture: a build's preview icons, a player's final items.

#include <optional>

#include "infra/images/picture.hpp"

namespace zendrift::view {

struct IconTile {
    std::optional<images::Picture> icon;  // none: the item keeps its place without a picture
};

}  // namespace zendrift::view

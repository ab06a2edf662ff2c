/*
 * Defines a row of the player search list and the role names under which its fields are read.
 */
#pragma once
// The rows of `PlayerState.search_results`.

#include <optional>
#include <string>

#include "app/globals/row_roles.hpp"
#include "infra/images/picture.hpp"

namespace zendrift::app::features::search {

// One row of `search_results`.
struct PlayerSearchResultRow {
    bool has_avatar = false;
    std::optional<images::Picture> avatar;
    std::string account_text;
    std::string initial;
    std::string name;
};

}  // namespace zendrift::app::features::search

namespace zendrift::app {
// Roles are looked up by string at run time: search.cpp asks for "account_text", so a new name
// here has to be changed there too.
ZENDRIFT_ROLES(features::search::PlayerSearchResultRow, role("has_avatar", &R::has_avatar),
               role("avatar", &R::avatar), role("account_text", &R::account_text), role("initial", &R::initial),
               role("name", &R::name));
}  // namespace zendrift::app

#pragma once
// The roles of a loadout's models: the item tiers and the build cards of the
// hero page and of the player-hero page, and the build viewer's sections.
// The rows are the core's, finished on the worker:
//
//   state->set_hero_item_tiers(to_model(loadout.tiers));
//   state->set_hero_builds(to_model(loadout.builds));

#include "app/bridge/icon_tile.hpp"
#include "app/globals/row_roles.hpp"
#include "core/view/loadout.hpp"

namespace zendrift::app {
ZENDRIFT_ROLES(view::ItemCardData, role("icon", &R::icon), role("name", &R::name),
               role("matches_text", &R::matches_text), role("matches", &R::matches),
               role("pick_rate_text", &R::pick_rate), role("win_rate_text", &R::win_rate),
               role("win_fraction", &R::win_ratio), role("slot", &R::slot));
ZENDRIFT_ROLES(view::ItemTierData, role("price_text", &R::cost), role("tier", &R::tier),
               role("for_experts", &R::for_experts), role("items", &R::items));
ZENDRIFT_ROLES(view::BuildSectionItem, role("icon", &R::icon), role("name", &R::name));
ZENDRIFT_ROLES(view::ResolvedBuildSection, role("name", &R::name), role("items", &R::items));
ZENDRIFT_ROLES(view::BuildCard, role("name", &R::name), role("description", &R::description),
               role("matches_text", &R::matches_text), role("matches", &R::matches),
               role("players_text", &R::players_text), role("win_rate_text", &R::win_rate_text),
               role("win_fraction", &R::win_fraction), role("preview_icons", &R::preview_icons),
               role("sections", &R::sections));
}  // namespace zendrift::app

#pragma once
// The rows of a loadout and their models: the item tiers and the build cards
// of the hero page and of the player-hero page.
//
//   state->set_hero_item_tiers(features::loadout::item_tier_models(loadout));
//   state->set_hero_builds(features::loadout::build_summaries(loadout));

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractItemModel>

#include "app/bridge/icon_tile.hpp"
#include "app/features/loadout.hpp"
#include "app/globals/row_roles.hpp"
#include "infra/images/picture.hpp"

namespace zendrift::app::features::loadout {

struct BoughtItemRow {
    std::optional<images::Picture> icon;
    std::string name;
    std::string matches_text;
    std::int32_t matches = 0;  // saturated
    std::string pick_rate_text;
    std::string win_rate_text;
    float win_fraction = 0.5f;
    std::int32_t slot = 0;
};

struct ItemTierRow {
    std::string price_text;
    std::int32_t tier = 0;
    bool for_experts = false;
    std::vector<BoughtItemRow> items;
};

struct ItemTileRow {
    std::optional<images::Picture> icon;
    std::string name;
};

struct BuildSectionRow {
    std::string name;
    std::vector<ItemTileRow> items;
};

struct BuildSummary {
    std::string name;
    std::string description;
    std::string matches_text;
    std::int32_t matches = 0;  // saturated
    std::string players_text;
    std::string win_rate_text;
    float win_fraction = 0.5f;
    std::vector<bridge::IconTile> preview_icons;  // the first 10 items, sections in order
    std::vector<BuildSectionRow> sections;
};

// The first tier shown under "for experts".
inline constexpr std::uint8_t expert_tier = 4;
inline constexpr std::size_t preview_icon_count = 10;

std::vector<ItemTierRow> item_tier_rows(const Loadout& loadout);
std::vector<BuildSummary> build_summary_rows(const Loadout& loadout);

// Interface thread.
std::unique_ptr<QAbstractItemModel> item_tier_models(const Loadout& loadout);
std::unique_ptr<QAbstractItemModel> build_summaries(const Loadout& loadout);

}  // namespace zendrift::app::features::loadout

namespace zendrift::app {
ZENDRIFT_ROLES(features::loadout::BoughtItemRow, role("icon", &R::icon), role("name", &R::name),
               role("matches_text", &R::matches_text), role("matches", &R::matches),
               role("pick_rate_text", &R::pick_rate_text), role("win_rate_text", &R::win_rate_text),
               role("win_fraction", &R::win_fraction), role("slot", &R::slot));
ZENDRIFT_ROLES(features::loadout::ItemTierRow, role("price_text", &R::price_text), role("tier", &R::tier),
               role("for_experts", &R::for_experts), role("items", &R::items));
ZENDRIFT_ROLES(features::loadout::ItemTileRow, role("icon", &R::icon), role("name", &R::name));
ZENDRIFT_ROLES(features::loadout::BuildSectionRow, role("name", &R::name), role("items", &R::items));
ZENDRIFT_ROLES(features::loadout::BuildSummary, role("name", &R::name), role("description", &R::description),
               role("matches_text", &R::matches_text), role("matches", &R::matches),
               role("players_text", &R::players_text), role("win_rate_text", &R::win_rate_text),
               role("win_fraction", &R::win_fraction), role("preview_icons", &R::preview_icons),
               role("sections", &R::sections));
}  // namespace zendrift::app

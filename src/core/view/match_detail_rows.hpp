#pragma once
// One match's detail as the interface shows it, without the toolkit: both
// teams with their totals and the scoreboard of each, every text formatted,
// finished on the worker: built from the match, then given their pictures.
//
//   MatchDetailData data = view::match_detail_data(detail, catalog, focus, platform::unix_now());
//   ... load the heroes' icons and view::item_icon_urls(data) ...
//   view::show_icons(data, icons_by_hero, item_pictures);

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "domain/game_records.hpp"
#include "core/view/icon_map.hpp"
#include "core/view/icon_tile.hpp"
#include "core/view/time_texts.hpp"
#include "infra/images/load_image.hpp"

namespace zendrift::view {

// The final items' tiles are drawn at this largest edge.
inline constexpr std::uint32_t final_item_edge = 80;
// A row shows at most this many final items.
inline constexpr std::size_t max_final_items = 12;

struct MatchPlayerRow {
    // Of the owned items the catalogue knows with an icon, in owned order.
    std::vector<std::string> item_icons;
    std::vector<IconTile> items;  // one per item_icons entry; set with the pictures
    std::optional<images::Picture> hero_icon;  // set with the pictures
    std::string account_text;
    std::string name;       // empty when the match has none
    std::string hero_name;  // empty when the catalogue lacks the hero
    std::string kda_text;
    std::string souls_text;
    std::string level_text;
    std::uint32_t hero_id = 0;
    // The player whose history the match was opened from.
    bool viewed_player = false;
};

struct MatchTeamRow {
    std::vector<MatchPlayerRow> players;  // more souls first, then lower account
    std::string kills_text;
    std::string souls_text;
    domain::Team team = domain::Team::HiddenKing;
    bool won = false;  // only when the winner is known
};

struct MatchDetailData {
    std::array<MatchTeamRow, 2> teams;  // the Hidden King's first
    RelativeAge started_ago;
    std::string duration_text;
    domain::MatchKind queue_kind = domain::MatchKind::Other;
};

// Everything but the pictures; `now` in Unix seconds.
MatchDetailData match_detail_data(const domain::MatchDetail& detail, const domain::CatalogData& catalog,
                                  std::optional<std::uint32_t> focus_account, std::int64_t now);

// The icon addresses of the `owned` items that `items` (ascending id) holds
// with an icon, in owned order, at most `max_final_items`.
std::vector<std::string> final_item_icons(std::span<const std::uint32_t> owned,
                                          std::span<const domain::Item> items);

// Every item icon address of both teams, each once, in first-seen order.
std::vector<std::string> item_icon_urls(const MatchDetailData& data);

// Puts each player's hero icon and item pictures, as the maps hold them
// (perhaps ones still coming), in the rows; one the maps lack is left empty
// and an item keeps its place without a picture.
void show_icons(MatchDetailData& data, const IconMap& hero_icons, const images::PictureMap& item_pictures);

}  // namespace zendrift::view

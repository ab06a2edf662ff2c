#pragma once
// The rows of `MatchDetailState.teams`: one per team, each with a model of
// its players, each of those with a model of its final items.

#include <optional>
#include <string>
#include <vector>

#include "app/bridge/icon_tile.hpp"
#include "app/globals/row_roles.hpp"
#include "core/view/match_detail_rows.hpp"
#include "infra/images/picture.hpp"

namespace zendrift::app::features::matches {

struct MatchPlayerRow {
    std::optional<images::Picture> hero_icon;
    std::string account_text;
    std::string hero_name;
    std::string level_text;
    std::string name;
    std::string kda_text;
    std::string souls_text;
    std::vector<view::IconTile> items;
    bool viewed_player = false;
};

struct MatchTeamRow {
    std::vector<MatchPlayerRow> players;
    std::string kills_text;
    std::string souls_text;
    domain::Team team = domain::Team::HiddenKing;
    bool won = false;
};

// The rows of both teams with their pictures picked from the data's maps.
std::vector<MatchTeamRow> team_rows(const view::MatchDetailData& data);

}  // namespace zendrift::app::features::matches

namespace zendrift::app {
ZENDRIFT_ROLES(features::matches::MatchPlayerRow, role("hero_icon", &R::hero_icon),
               role("account_text", &R::account_text), role("hero_name", &R::hero_name),
               role("level_text", &R::level_text), role("name", &R::name), role("kda_text", &R::kda_text),
               role("souls_text", &R::souls_text), role("items", &R::items),
               role("viewed_player", &R::viewed_player));
ZENDRIFT_ROLES(features::matches::MatchTeamRow, role("players", &R::players), role("kills_text", &R::kills_text),
               role("souls_text", &R::souls_text), role("team", &R::team), role("won", &R::won));
}  // namespace zendrift::app

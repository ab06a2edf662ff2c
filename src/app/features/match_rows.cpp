/*
 * Builds the nested rows of a match's teams, their players and the players' items, in the order of
 * the data. Pictures are looked up in the data's hero and item maps along the way.
 */
#include "app/features/match_rows.hpp"

namespace zendrift::app::features::matches {

namespace {

// Serves both maps, one searched by hero id and the other by address; a missing key gives an empty
// picture rather than an error.
template <class Map, class Key>
std::optional<images::Picture> picture_of(const Map& pictures, const Key& key) {
    const auto found = pictures.find(key);
    if (found == pictures.end()) return std::nullopt;
    return found->second;
}

MatchPlayerRow player_row(const view::PlayerEntry& entry, const view::MatchDetailData& data) {
    MatchPlayerRow row;
    row.hero_icon = picture_of(data.hero_images, entry.hero_id);
    row.account_text = entry.account_text;
    row.hero_name = entry.hero_name;
    row.level_text = entry.level_text;
    row.name = entry.name;
    row.kda_text = entry.kda_text;
    row.souls_text = entry.souls_text;
    row.items.reserve(entry.item_icons.size());
    // An item whose picture is missing still gets a tile, so the number of tiles matches the
    // number of item addresses.
    for (const std::string& url : entry.item_icons) row.items.push_back({picture_of(data.item_images, url)});
    row.viewed_player = entry.viewed_player;
    return row;
}

}  // namespace

std::vector<MatchTeamRow> team_rows(const view::MatchDetailData& data) {
    std::vector<MatchTeamRow> rows;
    rows.reserve(data.teams.size());
    for (const view::TeamEntry& team : data.teams) {
        MatchTeamRow& row = rows.emplace_back();
        row.players.reserve(team.players.size());
        for (const view::PlayerEntry& player : team.players) row.players.push_back(player_row(player, data));
        row.kills_text = team.kills_text;
        row.souls_text = team.souls_text;
        row.team = team.team;
        row.won = team.won;
    }
    return rows;
}

}  // namespace zendrift::app::features::matches

/*
 * Builds the scoreboard of one match, first as text and then with pictures. match_detail_data
 * splits the players by team, sorts and sums each side and formats its rows, which also record the
 * addresses of their item icons. item_icon_urls gathers those addresses for loading, and
 * show_icons later matches the loaded pictures to the rows by hero id and by address. The rows
 * must keep their addresses between the two steps.
 */
#include "core/view/match_detail_rows.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include <fmt/format.h>

#include "core/view/catalog_lookup.hpp"
#include "core/view/match_orders.hpp"
#include "core/view/number_format.hpp"

namespace zendrift::view {

namespace {

// Serves both maps, the hero icons keyed by id and the item pictures keyed by address. A missing
// key gives an empty optional.
template <class Map, class Key>
std::optional<images::Picture> picture_of(const Map& pictures, const Key& key) {
    const auto found = pictures.find(key);
    if (found == pictures.end()) return std::nullopt;
    return found->second;
}

// The sums a team shows never wrap round to a small number.
std::uint32_t saturated(std::uint64_t sum) {
    // The minimum is taken in 64 bits before narrowing: a sum of 4294967300 gives 4294967295,
    // where a plain cast would give 4.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
}

MatchPlayerRow player_row(const domain::MatchPlayer& player, const domain::CatalogData& catalog,
                          std::optional<std::uint32_t> focus_account) {
    MatchPlayerRow row;
    row.item_icons = final_item_icons(player.owned, catalog.items);
    row.account_text = fmt::format("{}", player.account_id);
    row.name = player.persona_name.value_or(std::string());
    if (const domain::Hero* hero = find_hero(catalog.heroes, player.hero_id)) row.hero_name = hero->name;
    row.kda_text = fmt::format("{} / {} / {}", player.kda.kills, player.kda.deaths, player.kda.assists);
    row.souls_text = format_count(player.souls);
    row.level_text = fmt::format("{}", player.level);
    row.hero_id = player.hero_id;
    // An empty focus_account compares unequal to every id, so no row is marked when there is no
    // viewed player.
    row.viewed_player = focus_account == player.account_id;
    return row;
}

MatchTeamRow team_row(const domain::MatchDetail& detail, domain::Team team, const domain::CatalogData& catalog,
                      std::optional<std::uint32_t> focus_account) {
    // Pointers into detail.players, which outlives this call; sorting them moves no player
    // records.
    std::vector<const domain::MatchPlayer*> side;
    // Summed in 64 bits so that adding up 32-bit values cannot wrap before the cap is applied.
    std::uint64_t kills = 0;
    std::uint64_t souls = 0;
    for (const domain::MatchPlayer& player : detail.players) {
        if (player.team != team) continue;
        side.push_back(&player);
        kills += player.kda.kills;
        souls += player.souls;
    }
    // Sorted before the rows are made, because a finished row holds its souls only as text.
    sort::match_players(side);

    MatchTeamRow row;
    row.players.reserve(side.size());
    for (const domain::MatchPlayer* player : side) row.players.push_back(player_row(*player, catalog, focus_account));
    row.kills_text = format_count(saturated(kills));
    row.souls_text = format_count(saturated(souls));
    row.team = team;
    row.won = detail.winner == team;
    return row;
}

}  // namespace

std::vector<std::string> final_item_icons(std::span<const std::uint32_t> owned,
                                          std::span<const domain::Item> items) {
    std::vector<std::string> icons;
    for (const std::uint32_t id : owned) {
        // The limit counts icons kept, not items owned: 15 owned ids of which 5 have no icon still
        // give 10 icons. An id owned twice gives its icon twice.
        if (icons.size() == max_final_items) break;
        const domain::Item* item = find_item(items, id);
        if (item != nullptr && item->icon_url) icons.push_back(*item->icon_url);
    }
    return icons;
}

MatchDetailData match_detail_data(const domain::MatchDetail& detail, const domain::CatalogData& catalog,
                                  std::optional<std::uint32_t> focus_account, std::int64_t now) {
    MatchDetailData data;
    // The order is fixed, whichever team won; callers may index the array by it.
    data.teams = {team_row(detail, domain::Team::HiddenKing, catalog, focus_account),
                  team_row(detail, domain::Team::Archmother, catalog, focus_account)};
    data.started_ago = relative_age(now, detail.started_at);
    data.duration_text = duration_text(detail.duration_secs);
    data.queue_kind = detail.kind;
    return data;
}

std::vector<std::string> item_icon_urls(const MatchDetailData& data) {
    std::vector<std::string> urls;
    // The views point at the strings inside `data`, which stay put during the call, and not at the
    // copies in `urls`, which move when that vector grows.
    std::unordered_set<std::string_view> seen;
    for (const MatchTeamRow& team : data.teams) {
        for (const MatchPlayerRow& player : team.players) {
            for (const std::string& url : player.item_icons) {
                if (seen.insert(url).second) urls.push_back(url);
            }
        }
    }
    return urls;
}

void show_icons(MatchDetailData& data, const IconMap& hero_icons, const images::PictureMap& item_pictures) {
    for (MatchTeamRow& team : data.teams) {
        for (MatchPlayerRow& player : team.players) {
            player.hero_icon = picture_of(hero_icons, player.hero_id);
            // Cleared so that a repeated call rebuilds the tiles and keeps them one to one with
            // item_icons.
            player.items.clear();
            player.items.reserve(player.item_icons.size());
            for (const std::string& url : player.item_icons) player.items.push_back({picture_of(item_pictures, url)});
        }
    }
}

}  // namespace zendrift::view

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

// The sums a team shows never wrap round to a small number.
std::uint32_t saturated(std::uint64_t sum) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
}

PlayerEntry player_entry(const domain::MatchPlayer& player, const domain::CatalogData& catalog,
                         std::optional<std::uint32_t> focus_account) {
    PlayerEntry entry;
    entry.item_icons = final_item_icons(player.owned, catalog.items);
    entry.account_text = fmt::format("{}", player.account_id);
    entry.name = player.persona_name.value_or(std::string());
    if (const domain::Hero* hero = find_hero(catalog.heroes, player.hero_id)) entry.hero_name = hero->name;
    entry.kda_text = fmt::format("{} / {} / {}", player.kda.kills, player.kda.deaths, player.kda.assists);
    entry.souls_text = format_count(player.souls);
    entry.level_text = fmt::format("{}", player.level);
    entry.hero_id = player.hero_id;
    entry.viewed_player = focus_account == player.account_id;
    return entry;
}

TeamEntry team_entry(const domain::MatchDetail& detail, domain::Team team, const domain::CatalogData& catalog,
                     std::optional<std::uint32_t> focus_account) {
    std::vector<const domain::MatchPlayer*> side;
    std::uint64_t kills = 0;
    std::uint64_t souls = 0;
    for (const domain::MatchPlayer& player : detail.players) {
        if (player.team != team) continue;
        side.push_back(&player);
        kills += player.kda.kills;
        souls += player.souls;
    }
    sort::match_players(side);

    TeamEntry entry;
    entry.players.reserve(side.size());
    for (const domain::MatchPlayer* player : side) entry.players.push_back(player_entry(*player, catalog, focus_account));
    entry.kills_text = format_count(saturated(kills));
    entry.souls_text = format_count(saturated(souls));
    entry.team = team;
    entry.won = detail.winner == team;
    return entry;
}

}  // namespace

std::vector<std::string> final_item_icons(std::span<const std::uint32_t> owned,
                                          std::span<const domain::Item> items) {
    std::vector<std::string> icons;
    for (const std::uint32_t id : owned) {
        if (icons.size() == max_final_items) break;
        const domain::Item* item = find_item(items, id);
        if (item != nullptr && item->icon_url) icons.push_back(*item->icon_url);
    }
    return icons;
}

MatchDetailData match_detail_data(const domain::MatchDetail& detail, const domain::CatalogData& catalog,
                                  std::optional<std::uint32_t> focus_account, std::int64_t now) {
    MatchDetailData data;
    data.teams = {team_entry(detail, domain::Team::HiddenKing, catalog, focus_account),
                  team_entry(detail, domain::Team::Archmother, catalog, focus_account)};
    data.started_ago = relative_age(now, detail.started_at);
    data.duration_text = duration_text(detail.duration_secs);
    data.queue_kind = detail.kind;
    return data;
}

std::vector<std::string> item_icon_urls(const MatchDetailData& data) {
    std::vector<std::string> urls;
    std::unordered_set<std::string_view> seen;
    for (const TeamEntry& team : data.teams) {
        for (const PlayerEntry& player : team.players) {
            for (const std::string& url : player.item_icons) {
                if (seen.insert(url).second) urls.push_back(url);
            }
        }
    }
    return urls;
}

}  // namespace zendrift::view

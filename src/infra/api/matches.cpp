/*
 * Converts one match metadata answer into a domain::MatchDetail. The body is first read into
 * private wire records that mirror the JSON nesting (metadata, match, players, purchases), guided
 * by the Schema specialisations. The decoder then copies the match fields, drops players without a
 * known side and reduces each remaining player's purchases to the items still held. Only the JSON
 * read can fail; odd or absent values after that become empty, zero or a left-out player.
 */
#include "infra/api/matches.hpp"

#include <algorithm>

#include "infra/api/decoding.hpp"

namespace zendrift::api {
namespace {

// A purchase without a sale time, or with sale time 0, counts as still held.
struct Acquisition {
    std::uint32_t item_id = 0;
    std::optional<std::uint32_t> sold_time_s;
};

// The optional members may be absent without failing the read: an absent team drops the player, an
// absent count becomes 0.
struct Player {
    std::uint32_t account_id = 0;
    std::optional<std::uint32_t> team;
    std::uint32_t hero_id = 0;
    std::optional<std::uint32_t> kills;
    std::optional<std::uint32_t> deaths;
    std::optional<std::uint32_t> assists;
    std::optional<std::uint32_t> net_worth;
    std::optional<std::uint32_t> level;
    std::vector<Acquisition> items;
};

struct MatchInfo {
    std::uint64_t match_id = 0;
    std::int64_t start_time = 0;
    std::uint32_t duration_s = 0;
    std::optional<std::uint32_t> winning_team;
    std::uint32_t game_mode = 0;
    std::uint32_t match_mode = 0;
    std::vector<Player> players;
};

struct Metadata {
    MatchInfo match_info;
};

}  // namespace
}  // namespace zendrift::api

namespace zendrift::domain::json {

// A specialisation has to sit in a namespace enclosing its template, so the api namespace is
// closed above and reopened below. It must also come before the read that uses it.
template <>
struct Schema<api::Acquisition> {
    static constexpr std::string_view name = "Acquisition";
    static constexpr auto fields = std::tuple{field("item_id", &api::Acquisition::item_id),
                                              field("sold_time_s", &api::Acquisition::sold_time_s)};
};

template <>
struct Schema<api::Player> {
    static constexpr std::string_view name = "Player";
    static constexpr auto fields = std::tuple{
        field("account_id", &api::Player::account_id),
        field("team", &api::Player::team),
        field("hero_id", &api::Player::hero_id),
        field("kills", &api::Player::kills),
        field("deaths", &api::Player::deaths),
        field("assists", &api::Player::assists),
        field("net_worth", &api::Player::net_worth),
        field("level", &api::Player::level),
        defaulted_field("items", &api::Player::items),
    };
};

template <>
struct Schema<api::MatchInfo> {
    static constexpr std::string_view name = "MatchInfo";
    static constexpr auto fields = std::tuple{
        field("match_id", &api::MatchInfo::match_id),
        field("start_time", &api::MatchInfo::start_time),
        field("duration_s", &api::MatchInfo::duration_s),
        field("winning_team", &api::MatchInfo::winning_team),
        field("game_mode", &api::MatchInfo::game_mode),
        field("match_mode", &api::MatchInfo::match_mode),
        field("players", &api::MatchInfo::players),
    };
};

template <>
struct Schema<api::Metadata> {
    static constexpr std::string_view name = "Metadata";
    static constexpr auto fields = std::tuple{field("match_info", &api::Metadata::match_info)};
};

}  // namespace zendrift::domain::json

namespace zendrift::api {
namespace {

constexpr std::string_view metadata_label = "match metadata";

// An empty optional equals neither number, so an absent side and an unknown one such as 2 both
// give none.
std::optional<domain::Team> team_from_side(std::optional<std::uint32_t> side) {
    if (side == 0u) return domain::Team::HiddenKing;
    if (side == 1u) return domain::Team::Archmother;
    return std::nullopt;
}

// Items still held at the end, each once, in the order of first purchase.
std::vector<std::uint32_t> owned_items(const std::vector<Acquisition>& items) {
    std::vector<std::uint32_t> owned;
    for (const Acquisition& item : items) {
        // Skips sold purchases: a sale time of 900 is skipped, 0 or none is kept.
        if (item.sold_time_s.value_or(0) != 0) continue;
        // An item takes the place of its first unsold entry: 7 (sold), 9, 7, 9 gives 9, 7.
        if (std::find(owned.begin(), owned.end(), item.item_id) == owned.end()) owned.push_back(item.item_id);
    }
    return owned;
}

}  // namespace

std::expected<domain::MatchDetail, InfraError> decode_match_metadata(std::string_view body) {
    auto metadata = detail::read_answer<Metadata>(body, metadata_label);
    if (!metadata) return std::unexpected(std::move(metadata.error()));
    const MatchInfo& info = metadata->match_info;

    domain::MatchDetail detail;
    detail.match_id = info.match_id;
    detail.kind = domain::match_kind_from_modes(info.game_mode, info.match_mode);
    detail.started_at = info.start_time;
    detail.duration_secs = info.duration_s;
    // An unknown winning side leaves the winner empty and does not fail the decoding.
    detail.winner = team_from_side(info.winning_team);
    detail.players.reserve(info.players.size());
    for (const Player& player : info.players) {
        const auto team = team_from_side(player.team);
        // The result can therefore hold fewer players than the answer; the order of the others is
        // kept.
        if (!team) continue;
        domain::MatchPlayer out;
        out.account_id = player.account_id;
        out.team = *team;
        out.hero_id = player.hero_id;
        // Kills 5, no deaths value and assists 7 give 5, 0, 7, so an absent count looks the same
        // as a real zero.
        out.kda = domain::Kda{player.kills.value_or(0), player.deaths.value_or(0), player.assists.value_or(0)};
        out.souls = player.net_worth.value_or(0);
        out.level = player.level.value_or(0);
        out.owned = owned_items(player.items);
        detail.players.push_back(std::move(out));
    }
    return detail;
}

}  // namespace zendrift::api

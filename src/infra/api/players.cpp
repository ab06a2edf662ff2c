/*
 * Decodes the player answers: profiles, rank, teammates, hero careers and match history. Each
 * answer has a private wire record and a Schema that ties its JSON keys to the members. The list
 * answers go through detail::decode_list, where a small lambda turns one wire record into one
 * domain record, so no entry is left out and the order is kept. The rank is a single object and
 * uses read_answer directly. A failed read returns a Decode error carrying the label of that
 * answer.
 */
#include "infra/api/players.hpp"

#include "domain/text/unicode.hpp"
#include "infra/api/decoding.hpp"

namespace zendrift::api {
namespace {

// The picture address may be absent; the other two members are plain values.
struct SteamProfile {
    std::uint32_t account_id = 0;
    std::string personaname;
    std::optional<std::string> avatarfull;
};

// One number holds both tier and division; badge_from_number takes it apart.
struct Rank {
    std::uint32_t badge = 0;
};

// Wins come before matches here, while domain::Record is filled with matches first.
struct MateStats {
    std::uint32_t mate_id = 0;
    std::uint32_t wins = 0;
    std::uint32_t matches_played = 0;
};

// The three averages are optional and stay so in the domain record, so "no value" is not confused
// with 0.
struct HeroStats {
    std::uint32_t hero_id = 0;
    std::uint32_t matches_played = 0;
    std::uint32_t wins = 0;
    std::int64_t last_played = 0;
    std::optional<double> networth_per_min;
    std::optional<double> damage_per_min;
    std::optional<double> accuracy;
};

// player_team and match_result are both side numbers, which only mean something when compared with
// each other.
struct HistoryEntry {
    std::uint64_t match_id = 0;
    std::uint32_t hero_id = 0;
    std::int64_t start_time = 0;
    std::uint32_t game_mode = 0;
    std::uint32_t match_mode = 0;
    std::uint32_t player_team = 0;
    std::uint32_t player_kills = 0;
    std::uint32_t player_deaths = 0;
    std::uint32_t player_assists = 0;
    std::uint32_t net_worth = 0;
    std::uint32_t match_duration_s = 0;
    std::uint32_t match_result = 0;
};

}  // namespace
}  // namespace zendrift::api

namespace zendrift::domain::json {

// The specialisations stand between the wire records they name and the decoders that read through
// them; both orders are needed for the code to compile.
template <>
struct Schema<api::SteamProfile> {
    static constexpr std::string_view name = "SteamProfile";
    static constexpr auto fields = std::tuple{field("account_id", &api::SteamProfile::account_id),
                                              field("personaname", &api::SteamProfile::personaname),
                                              field("avatarfull", &api::SteamProfile::avatarfull)};
};

template <>
struct Schema<api::Rank> {
    static constexpr std::string_view name = "Rank";
    static constexpr auto fields = std::tuple{field("badge", &api::Rank::badge)};
};

template <>
struct Schema<api::MateStats> {
    static constexpr std::string_view name = "MateStats";
    static constexpr auto fields = std::tuple{field("mate_id", &api::MateStats::mate_id),
                                              field("wins", &api::MateStats::wins),
                                              field("matches_played", &api::MateStats::matches_played)};
};

template <>
struct Schema<api::HeroStats> {
    static constexpr std::string_view name = "HeroStats";
    static constexpr auto fields = std::tuple{
        field("hero_id", &api::HeroStats::hero_id),
        field("matches_played", &api::HeroStats::matches_played),
        field("wins", &api::HeroStats::wins),
        field("last_played", &api::HeroStats::last_played),
        field("networth_per_min", &api::HeroStats::networth_per_min),
        field("damage_per_min", &api::HeroStats::damage_per_min),
        field("accuracy", &api::HeroStats::accuracy),
    };
};

template <>
struct Schema<api::HistoryEntry> {
    static constexpr std::string_view name = "HistoryEntry";
    static constexpr auto fields = std::tuple{
        field("match_id", &api::HistoryEntry::match_id),
        field("hero_id", &api::HistoryEntry::hero_id),
        field("start_time", &api::HistoryEntry::start_time),
        field("game_mode", &api::HistoryEntry::game_mode),
        field("match_mode", &api::HistoryEntry::match_mode),
        field("player_team", &api::HistoryEntry::player_team),
        field("player_kills", &api::HistoryEntry::player_kills),
        field("player_deaths", &api::HistoryEntry::player_deaths),
        field("player_assists", &api::HistoryEntry::player_assists),
        field("net_worth", &api::HistoryEntry::net_worth),
        field("match_duration_s", &api::HistoryEntry::match_duration_s),
        field("match_result", &api::HistoryEntry::match_result),
    };
};

}  // namespace zendrift::domain::json

namespace zendrift::api {
namespace {

// Each label ends up in the Decode error and tells which answer could not be read.
constexpr std::string_view profiles_label = "Steam profiles";
constexpr std::string_view rank_label = "player rank";
constexpr std::string_view mates_label = "teammate statistics";
constexpr std::string_view hero_stats_label = "player hero statistics";
constexpr std::string_view history_label = "match history";

// Bounds of a ranked badge number: with the lowest tier 1 and division 0 they allow 10 to 116,
// except numbers ending in 7, 8 or 9.
constexpr std::uint32_t highest_tier = 11;
constexpr std::uint32_t highest_division = 6;

// The last digit is the division and the rest the tier: 116 gives tier 11, division 6. 0 has tier
// 0, 87 has division 7 and 120 has tier 12, so all three give none. Division 0 is accepted, so 80
// is tier 8, division 0.
std::optional<domain::Badge> badge_from_number(std::uint32_t badge) {
    const std::uint32_t tier = badge / 10;
    const std::uint32_t division = badge % 10;
    if (tier < 1 || tier > highest_tier || division > highest_division) return std::nullopt;
    // The range test above keeps both values small enough for eight bits.
    return domain::Badge{static_cast<std::uint8_t>(tier), static_cast<std::uint8_t>(division)};
}

}  // namespace

std::expected<std::vector<domain::PlayerProfile>, InfraError> decode_steam_profiles(std::string_view body) {
    // The lambda takes the record by value because it moves the strings out of it.
    return detail::decode_list<SteamProfile, domain::PlayerProfile>(
        body, profiles_label, [](SteamProfile wire, auto& out) {
            domain::PlayerProfile profile;
            profile.account_id = wire.account_id;
            // A blank name counts as none, but a real one is kept as received.
            if (!text::trim_white_space(wire.personaname).empty()) profile.persona_name = std::move(wire.personaname);
            // An empty address counts as none. Unlike the name it is not trimmed, so an address of
            // spaces would be kept.
            if (wire.avatarfull && !wire.avatarfull->empty()) profile.avatar_url = std::move(wire.avatarfull);
            out.push_back(std::move(profile));
        });
}

// The result has two levels: an error when the body cannot be read, and an empty optional when it
// was read but the number is no ranked badge.
std::expected<std::optional<domain::Badge>, InfraError> decode_player_rank(std::string_view body) {
    auto rank = detail::read_answer<Rank>(body, rank_label);
    if (!rank) return std::unexpected(std::move(rank.error()));
    return badge_from_number(rank->badge);
}

std::expected<std::vector<domain::MateStat>, InfraError> decode_mate_stats(std::string_view body) {
    return detail::decode_list<MateStats, domain::MateStat>(body, mates_label, [](MateStats wire, auto& out) {
        // The order changes here: 6 wins in 10 matches becomes Record{10, 6}.
        out.push_back(domain::MateStat{wire.mate_id, domain::Record{wire.matches_played, wire.wins}});
    });
}

std::expected<std::vector<domain::HeroCareer>, InfraError> decode_player_hero_stats(std::string_view body) {
    return detail::decode_list<HeroStats, domain::HeroCareer>(body, hero_stats_label, [](HeroStats wire, auto& out) {
        // Values are filled in by position. The two per-minute averages and the accuracy share one
        // type, so swapping them would still compile.
        out.push_back(domain::HeroCareer{
            wire.hero_id,
            domain::Record{wire.matches_played, wire.wins},
            wire.networth_per_min,
            wire.damage_per_min,
            wire.accuracy,
            wire.last_played,
        });
    });
}

std::expected<std::vector<domain::MatchSummary>, InfraError> decode_match_history(std::string_view body) {
    return detail::decode_list<HistoryEntry, domain::MatchSummary>(
        body, history_label, [](const HistoryEntry& wire, auto& out) {
            // match_result holds the winning side, not a win flag: player_team 0 with match_result
            // 0 is a win, player_team 0 with match_result 1 a loss. Any other mismatch is a loss
            // too, as there is no third outcome here.
            out.push_back(domain::MatchSummary{
                wire.match_id,
                wire.hero_id,
                domain::match_kind_from_modes(wire.game_mode, wire.match_mode),
                wire.match_result == wire.player_team ? domain::Outcome::Win : domain::Outcome::Loss,
                domain::Kda{wire.player_kills, wire.player_deaths, wire.player_assists},
                wire.net_worth,
                wire.match_duration_s,
                wire.start_time,
            });
        });
}

}  // namespace zendrift::api

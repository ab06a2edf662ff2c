/*
 * Turns the JSON lists of the statistics API into domain records. Each private struct mirrors one
 * list element, and its Schema specialisation ties JSON keys to members. A decoder passes the body
 * to detail::decode_list with a label and a lambda, which converts one wire value and appends it
 * to the result. A lambda may append nothing, which is how a single element is left out.
 */
#include "infra/api/analytics.hpp"

#include <limits>

#include "infra/api/decoding.hpp"

namespace zendrift::api {
namespace {

// A matchup seen from hero_id: relations() ranks its wins as those of hero_id against
// enemy_hero_id and ignores the pair when asked about the enemy.
struct CounterStats {
    std::uint32_t hero_id = 0;
    std::uint32_t enemy_hero_id = 0;
    std::uint32_t wins = 0;
    std::uint32_t matches_played = 0;
};

// The two sides are equal partners here, so relations() looks for a hero in either of them.
struct SynergyStats {
    std::uint32_t hero_id1 = 0;
    std::uint32_t hero_id2 = 0;
    std::uint32_t wins = 0;
    std::uint32_t matches_played = 0;
};

struct BanStats {
    std::uint32_t hero_id = 0;
    std::uint32_t bans = 0;
    std::uint32_t matches = 0;
};

struct HeroStats {
    std::uint32_t hero_id = 0;
    std::uint32_t wins = 0;
    std::uint32_t matches = 0;
    // Handed on unchanged next to the win record; no arithmetic is done on it here.
    std::uint32_t bucket_matches_since_first_day = 0;
};

struct ItemStats {
    std::uint32_t item_id = 0;
    std::uint32_t wins = 0;
    std::uint32_t matches = 0;
};

struct BuildStats {
    // Wider than the domain's id on purpose: decode_build_stats has to see an oversized number to
    // drop that one build, and a 32-bit member could not hold it.
    std::uint64_t hero_build_id = 0;
    std::uint32_t wins = 0;
    std::uint32_t matches = 0;
    std::uint32_t players = 0;
};

}  // namespace
}  // namespace zendrift::api

namespace zendrift::domain::json {

// A specialisation must be declared in the namespace of its template or one enclosing it, so
// zendrift::api is closed above and reopened below. The schemas also have to come before the
// decoders that cause them to be used.
template <>
struct Schema<api::CounterStats> {
    static constexpr std::string_view name = "CounterStats";
    // The string is the JSON key and the pointer names the member it belongs to. Renaming a member
    // leaves the wire format alone; changing the string does not.
    static constexpr auto fields = std::tuple{
        field("hero_id", &api::CounterStats::hero_id),
        field("enemy_hero_id", &api::CounterStats::enemy_hero_id),
        field("wins", &api::CounterStats::wins),
        field("matches_played", &api::CounterStats::matches_played),
    };
};

template <>
struct Schema<api::SynergyStats> {
    static constexpr std::string_view name = "SynergyStats";
    static constexpr auto fields = std::tuple{
        field("hero_id1", &api::SynergyStats::hero_id1),
        field("hero_id2", &api::SynergyStats::hero_id2),
        field("wins", &api::SynergyStats::wins),
        field("matches_played", &api::SynergyStats::matches_played),
    };
};

template <>
struct Schema<api::BanStats> {
    static constexpr std::string_view name = "BanStats";
    static constexpr auto fields = std::tuple{field("hero_id", &api::BanStats::hero_id),
                                              field("bans", &api::BanStats::bans),
                                              field("matches", &api::BanStats::matches)};
};

template <>
struct Schema<api::HeroStats> {
    static constexpr std::string_view name = "HeroStats";
    static constexpr auto fields = std::tuple{
        field("hero_id", &api::HeroStats::hero_id),
        field("wins", &api::HeroStats::wins),
        field("matches", &api::HeroStats::matches),
        field("bucket_matches_since_first_day", &api::HeroStats::bucket_matches_since_first_day),
    };
};

template <>
struct Schema<api::ItemStats> {
    static constexpr std::string_view name = "ItemStats";
    static constexpr auto fields = std::tuple{field("item_id", &api::ItemStats::item_id),
                                              field("wins", &api::ItemStats::wins),
                                              field("matches", &api::ItemStats::matches)};
};

// The id key belongs to a 64-bit member, while the other three belong to 32-bit ones.
template <>
struct Schema<api::BuildStats> {
    static constexpr std::string_view name = "BuildStats";
    static constexpr auto fields = std::tuple{
        field("hero_build_id", &api::BuildStats::hero_build_id),
        field("wins", &api::BuildStats::wins),
        field("matches", &api::BuildStats::matches),
        field("players", &api::BuildStats::players),
    };
};

}  // namespace zendrift::domain::json

namespace zendrift::api {

std::expected<std::vector<domain::HeroPairStat>, InfraError> decode_hero_counter_stats(std::string_view body) {
    return detail::decode_list<CounterStats, domain::HeroPairStat>(
        body, "hero matchup statistics", [](const CounterStats& wire, auto& out) {
            // Record is built with matches first, though the wire struct lists wins first. Both
            // are plain 32-bit counts, so swapping them would compile and silently spoil the
            // ratios.
            out.push_back(domain::HeroPairStat{wire.hero_id, wire.enemy_hero_id,
                                               domain::Record{wire.matches_played, wire.wins}});
        });
}

std::expected<std::vector<domain::HeroPairStat>, InfraError> decode_hero_synergy_stats(std::string_view body) {
    return detail::decode_list<SynergyStats, domain::HeroPairStat>(
        body, "hero synergy statistics", [](const SynergyStats& wire, auto& out) {
            // hero_id1 lands in hero_id and hero_id2 in other_id. The choice of side does not
            // matter later, because relations() turns the pair when the hero asked for is the
            // second one.
            out.push_back(
                domain::HeroPairStat{wire.hero_id1, wire.hero_id2, domain::Record{wire.matches_played, wire.wins}});
        });
}

std::expected<std::vector<domain::HeroBanStat>, InfraError> decode_hero_ban_stats(std::string_view body) {
    return detail::decode_list<BanStats, domain::HeroBanStat>(
        body, "hero ban statistics", [](const BanStats& wire, auto& out) {
            // There are no wins in this answer, so the counts are passed on directly and not as a
            // Record.
            out.push_back(domain::HeroBanStat{wire.hero_id, wire.bans, wire.matches});
        });
}

std::expected<std::vector<domain::HeroPickStats>, InfraError> decode_hero_stats(std::string_view body) {
    return detail::decode_list<HeroStats, domain::HeroPickStats>(
        body, "hero statistics", [](const HeroStats& wire, auto& out) {
            // The trailing count stays outside the Record, which takes only matches and wins.
            out.push_back(domain::HeroPickStats{wire.hero_id, domain::Record{wire.matches, wire.wins},
                                                wire.bucket_matches_since_first_day});
        });
}

std::expected<std::vector<domain::ItemRecord>, InfraError> decode_item_stats(std::string_view body) {
    return detail::decode_list<ItemStats, domain::ItemRecord>(
        body, "item statistics", [](const ItemStats& wire, auto& out) {
            // The same order as above: matches, then wins.
            out.push_back(domain::ItemRecord{wire.item_id, domain::Record{wire.matches, wire.wins}});
        });
}

std::expected<std::vector<domain::BuildRecord>, InfraError> decode_build_stats(std::string_view body) {
    return detail::decode_list<BuildStats, domain::BuildRecord>(
        body, "build statistics", [](const BuildStats& wire, auto& out) {
            // Builds are numbered in 32 bits everywhere else in the program.
            if (wire.hero_build_id > std::numeric_limits<std::uint32_t>::max()) return;
            // The check above has already returned for ids that need more than 32 bits, so the
            // cast loses nothing: 4294967295 is kept and 4294967296 is dropped. The builds around
            // a dropped one keep their order.
            out.push_back(domain::BuildRecord{static_cast<std::uint32_t>(wire.hero_build_id),
                                              domain::Record{wire.matches, wire.wins}, wire.players});
        });
}

}  // namespace zendrift::api

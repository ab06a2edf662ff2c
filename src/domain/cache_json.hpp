/*
 * Describes each cached record to the generic JSON code at compile time: an enum by a table of
 * names, a struct by a tuple that pairs each key with a member pointer. Nested records are reached
 * through their own Schema, so a payload is described piece by piece. write_json and read_json are
 * the way in, and forward to the generic writer and reader. Keys, their order and the enum names
 * are the stored form, so changing one may make rows already in a cache unreadable.
 */
#pragma once
// The cache form of the core records: the compact JSON of the bare record,
// keys in declaration order, read back strictly (see json/schema.hpp).

#include <string>
#include <string_view>
#include <tuple>

#include "domain/json/schema.hpp"
#include "domain/game_records.hpp"

namespace zendrift::domain::json {

using domain::json::field;

// The names stand in enumerator order, Ranked at index 0 to Other at index 4. A new enumerator
// needs its name at the same position, and the array size raised with it.
template <> struct EnumSchema<domain::MatchKind> {
    static constexpr std::array<std::string_view, 5> names{"Ranked", "Standard", "StreetBrawl", "PrivateLobby", "Other"};
};
template <> struct EnumSchema<domain::Team> {
    static constexpr std::array<std::string_view, 2> names{"HiddenKing", "Archmother"};
};
template <> struct EnumSchema<domain::Outcome> {
    static constexpr std::array<std::string_view, 2> names{"Win", "Loss"};
};
template <> struct EnumSchema<domain::ItemSlot> {
    static constexpr std::array<std::string_view, 3> names{"Weapon", "Vitality", "Spirit"};
};

// The alias R lets the field lists write &R::member without repeating the type, as they expand
// inside the struct where R is known. #Type turns the bare argument into text, so Badge is named
// "Badge" without its namespace. The list is variadic because the commas between fields would
// otherwise split it into separate macro arguments.
#define ZENDRIFT_SCHEMA(Type, ...)                               \
    template <> struct Schema<domain::Type> {                    \
        using R = domain::Type;                                  \
        static constexpr std::string_view name = #Type;          \
        static constexpr auto fields = std::tuple{__VA_ARGS__};  \
    }

// A badge of tier 7 and division 3 is stored as {"tier":7,"division":3}.
ZENDRIFT_SCHEMA(Badge, field("tier", &R::tier), field("division", &R::division));
ZENDRIFT_SCHEMA(Kda, field("kills", &R::kills), field("deaths", &R::deaths), field("assists", &R::assists));
ZENDRIFT_SCHEMA(Record, field("matches", &R::matches), field("wins", &R::wins));
ZENDRIFT_SCHEMA(PlayerProfile, field("account_id", &R::account_id), field("persona_name", &R::persona_name),
                field("avatar_url", &R::avatar_url));
// Only members listed here are stored. One added to the struct but not to this list would compile
// and yet never reach the cache.
ZENDRIFT_SCHEMA(MatchSummary, field("match_id", &R::match_id), field("hero_id", &R::hero_id),
                field("kind", &R::kind), field("outcome", &R::outcome), field("kda", &R::kda),
                field("souls", &R::souls), field("duration_secs", &R::duration_secs),
                field("started_at", &R::started_at));
ZENDRIFT_SCHEMA(PlayerSnapshot, field("profile", &R::profile), field("badge", &R::badge),
                field("matches", &R::matches));
ZENDRIFT_SCHEMA(MatchPlayer, field("account_id", &R::account_id), field("persona_name", &R::persona_name),
                field("team", &R::team), field("hero_id", &R::hero_id), field("kda", &R::kda),
                field("souls", &R::souls), field("level", &R::level), field("owned", &R::owned));
ZENDRIFT_SCHEMA(MatchDetail, field("match_id", &R::match_id), field("kind", &R::kind),
                field("started_at", &R::started_at), field("duration_secs", &R::duration_secs),
                field("winner", &R::winner), field("players", &R::players));
// The element of the MateStats payload, which is stored as a list of these and has no schema of
// its own.
ZENDRIFT_SCHEMA(MateStat, field("mate", &R::mate), field("record", &R::record));
ZENDRIFT_SCHEMA(HeroCareer, field("hero_id", &R::hero_id), field("record", &R::record),
                field("souls_per_min", &R::souls_per_min), field("damage_per_min", &R::damage_per_min),
                field("accuracy", &R::accuracy), field("last_played", &R::last_played));

ZENDRIFT_SCHEMA(HeroPickStats, field("hero_id", &R::hero_id), field("record", &R::record),
                field("pool_matches", &R::pool_matches));
ZENDRIFT_SCHEMA(HeroBanStat, field("hero_id", &R::hero_id), field("bans", &R::bans), field("matches", &R::matches));
ZENDRIFT_SCHEMA(Board, field("picks", &R::picks), field("bans", &R::bans));
ZENDRIFT_SCHEMA(HeroPairStat, field("hero_id", &R::hero_id), field("other_id", &R::other_id),
                field("record", &R::record));
ZENDRIFT_SCHEMA(Pairs, field("matchups", &R::matchups), field("synergies", &R::synergies));
ZENDRIFT_SCHEMA(HeroRelations, field("strong_against", &R::strong_against), field("weak_against", &R::weak_against),
                field("best_with", &R::best_with));
ZENDRIFT_SCHEMA(RankedItem, field("item_id", &R::item_id), field("record", &R::record),
                field("pick_rate", &R::pick_rate));
ZENDRIFT_SCHEMA(TierRanking, field("tier", &R::tier), field("items", &R::items));
ZENDRIFT_SCHEMA(BuildSection, field("name", &R::name), field("items", &R::items));
ZENDRIFT_SCHEMA(HeroBuild, field("id", &R::id), field("hero_id", &R::hero_id), field("name", &R::name),
                field("description", &R::description), field("items", &R::items), field("sections", &R::sections));
// Embeds the whole build and not just its id, so a cached insights row carries the build's name
// and items without a second lookup.
ZENDRIFT_SCHEMA(PopularBuild, field("build", &R::build), field("record", &R::record), field("players", &R::players));
ZENDRIFT_SCHEMA(HeroInsights, field("hero_id", &R::hero_id), field("record", &R::record),
                field("item_tiers", &R::item_tiers), field("relations", &R::relations),
                field("popular_builds", &R::popular_builds));
// Holds the same element type as popular_builds above but under the key "builds", so the two
// insights payloads cannot be read as each other.
ZENDRIFT_SCHEMA(PlayerHeroInsights, field("hero_id", &R::hero_id), field("career", &R::career),
                field("item_tiers", &R::item_tiers), field("builds", &R::builds));

ZENDRIFT_SCHEMA(Hero, field("id", &R::id), field("name", &R::name), field("icon_url", &R::icon_url));
ZENDRIFT_SCHEMA(Item, field("id", &R::id), field("name", &R::name), field("icon_url", &R::icon_url),
                field("slot", &R::slot), field("tier", &R::tier), field("cost", &R::cost));
// The order of division_badge_urls carries meaning: rank_badge_url takes division 1 from index 0.
ZENDRIFT_SCHEMA(RankTier, field("tier", &R::tier), field("name", &R::name), field("badge_url", &R::badge_url),
                field("division_badge_urls", &R::division_badge_urls));
// The ranks must go in by ascending tier, as rank_badge_url runs a binary search over them.
ZENDRIFT_SCHEMA(CatalogData, field("heroes", &R::heroes), field("items", &R::items), field("ranks", &R::ranks));

#undef ZENDRIFT_SCHEMA

}  // namespace zendrift::domain::json

namespace zendrift::domain {

// The payloads stored as whole cache rows. Instantiated once, in cache_json.cpp.
template <class T>
std::string write_json(const T& value) {
    return domain::json::write(value);
}

// Yields either the record or an Error, so the result must be tested before its value is used. The
// payload needs to live only for the call if the record owns its strings, as the records here do.
template <class T>
domain::json::Result<T> read_json(std::string_view payload) {
    return domain::json::read<T>(payload);
}

using MateStats = std::vector<MateStat>;

// Stops each including unit from instantiating these functions itself. A payload type added here
// needs the same line in cache_json.cpp, or linking fails. The macro is undefined afterwards so
// that the source file can define its own under the same name.
#define ZENDRIFT_CACHED(Type)                                                  \
    extern template std::string write_json<Type>(const Type&);                 \
    extern template domain::json::Result<Type> read_json<Type>(std::string_view)

ZENDRIFT_CACHED(PlayerSnapshot);
ZENDRIFT_CACHED(MatchDetail);
ZENDRIFT_CACHED(MateStats);
ZENDRIFT_CACHED(Board);
ZENDRIFT_CACHED(Pairs);
ZENDRIFT_CACHED(HeroInsights);
ZENDRIFT_CACHED(PlayerHeroInsights);
ZENDRIFT_CACHED(CatalogData);

#undef ZENDRIFT_CACHED

}  // namespace zendrift::domain

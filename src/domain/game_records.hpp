/*
 * Plain value types with default member values and memberwise equality, free of behaviour of their
 * own. Statistics and matches point to heroes and items by numeric id, while the names and picture
 * addresses of those stand in CatalogData. Small records such as Record and Kda are nested in
 * larger ones, up to the payloads stored as whole cache rows. An optional member marks something
 * that may be absent, while a plain number starts at zero and cannot show that it was never set.
 */
#pragma once
// The program's own records: players, matches, hero statistics, builds and the
// game catalogue. Each is stored in the cache as the compact JSON of
// json/schema.hpp; the schemas for these records live in cache_json.hpp.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zendrift::domain {

// Other is also the starting value in MatchSummary and MatchDetail, so an unset kind does not pass
// for a ranked match.
enum class MatchKind : std::uint8_t { Ranked, Standard, StreetBrawl, PrivateLobby, Other };
enum class Team : std::uint8_t { HiddenKing, Archmother };
enum class Outcome : std::uint8_t { Win, Loss };
enum class ItemSlot : std::uint8_t { Weapon, Vitality, Spirit };

// The match-kind rule shared by the match history and the match metadata.
MatchKind match_kind_from_modes(std::uint32_t game_mode, std::uint32_t match_mode);

// The tier selects a RankTier and the division counts from 1 within it; division 0 makes
// rank_badge_url use the tier's own picture.
struct Badge {
    std::uint8_t tier = 0;
    std::uint8_t division = 0;
    bool operator==(const Badge&) const = default;
};

struct Kda {
    std::uint32_t kills = 0;
    std::uint32_t deaths = 0;
    std::uint32_t assists = 0;
    bool operator==(const Kda&) const = default;
};

// Losses are not stored: 10 matches with 6 wins leave 4. Matches can be zero, so test it before
// dividing for a win rate.
struct Record {
    std::uint32_t matches = 0;
    std::uint32_t wins = 0;
    bool operator==(const Record&) const = default;
};

struct PlayerProfile {
    std::uint32_t account_id = 0;
    std::optional<std::string> persona_name;
    // When empty, load_avatar_image gives no picture and starts no load.
    std::optional<std::string> avatar_url;
    bool operator==(const PlayerProfile&) const = default;
};

struct MatchSummary {
    std::uint64_t match_id = 0;
    std::uint32_t hero_id = 0;
    MatchKind kind = MatchKind::Other;
    // Starts as a loss because there is no neutral value, so whoever fills the record must set it.
    Outcome outcome = Outcome::Loss;
    Kda kda;
    std::uint32_t souls = 0;
    std::uint32_t duration_secs = 0;
    std::int64_t started_at = 0;
    bool operator==(const MatchSummary&) const = default;
};

struct PlayerSnapshot {
    PlayerProfile profile;
    // Empty means no badge at all, which is distinct from a badge whose tier is 0.
    std::optional<Badge> badge;
    std::vector<MatchSummary> matches;
    // Order counts in the vector comparison: the same matches listed in another order make two
    // snapshots unequal.
    bool operator==(const PlayerSnapshot&) const = default;
};

struct MatchPlayer {
    std::uint32_t account_id = 0;
    std::optional<std::string> persona_name;
    Team team = Team::HiddenKing;
    std::uint32_t hero_id = 0;
    Kda kda;
    std::uint32_t souls = 0;
    std::uint32_t level = 0;
    std::vector<std::uint32_t> owned;
    bool operator==(const MatchPlayer&) const = default;
};

struct MatchDetail {
    std::uint64_t match_id = 0;
    MatchKind kind = MatchKind::Other;
    std::int64_t started_at = 0;
    std::uint32_t duration_secs = 0;
    // An empty winner equals neither team, so code that takes "not the winner" for a loss would
    // mark both sides as losing. Check for a value first.
    std::optional<Team> winner;
    std::vector<MatchPlayer> players;
    bool operator==(const MatchDetail&) const = default;
};

struct MateStat {
    std::uint32_t mate = 0;
    Record record;
    bool operator==(const MateStat&) const = default;
};

struct HeroCareer {
    std::uint32_t hero_id = 0;
    Record record;
    // None when the statistics give no figure: unknown is not a measured zero.
    std::optional<double> souls_per_min;
    std::optional<double> damage_per_min;
    std::optional<double> accuracy;
    // Unlike the rates above, this has no empty state, so an unset value looks the same as a real
    // 0.
    std::int64_t last_played = 0;
    // Two absent rates compare equal, but a NaN rate makes a record unequal even to its own copy.
    bool operator==(const HeroCareer&) const = default;
};

// Hero statistics, matchups and builds.

struct HeroPickStats {
    std::uint32_t hero_id = 0;
    Record record;
    std::uint32_t pool_matches = 0;
    bool operator==(const HeroPickStats&) const = default;
};

struct HeroBanStat {
    std::uint32_t hero_id = 0;
    std::uint32_t bans = 0;
    std::uint32_t matches = 0;
    bool operator==(const HeroBanStat&) const = default;
};

struct Board {
    std::vector<HeroPickStats> picks;
    std::vector<HeroBanStat> bans;
    bool operator==(const Board&) const = default;
};

// The pair is ordered for comparison: (3, 7) and (7, 3) are different rows although they name the
// same two heroes.
struct HeroPairStat {
    std::uint32_t hero_id = 0;
    std::uint32_t other_id = 0;
    Record record;
    bool operator==(const HeroPairStat&) const = default;
};

// Both lists use one row type, so nothing in a row tells which list it came from; keep them apart
// when passing rows on.
struct Pairs {
    std::vector<HeroPairStat> matchups;
    std::vector<HeroPairStat> synergies;
    bool operator==(const Pairs&) const = default;
};

struct HeroRelations {
    std::vector<HeroPairStat> strong_against;
    std::vector<HeroPairStat> weak_against;
    std::vector<HeroPairStat> best_with;
    bool operator==(const HeroRelations&) const = default;
};

struct RankedItem {
    std::uint32_t item_id = 0;
    Record record;
    double pick_rate = 0.0;
    bool operator==(const RankedItem&) const = default;
};

struct TierRanking {
    std::uint8_t tier = 0;
    std::vector<RankedItem> items;
    bool operator==(const TierRanking&) const = default;
};

struct BuildSection {
    std::string name;
    std::vector<std::uint32_t> items;
    bool operator==(const BuildSection&) const = default;
};

// The flat item list and the sections are stored separately, and nothing here keeps them in
// agreement.
struct HeroBuild {
    std::uint32_t id = 0;
    std::uint32_t hero_id = 0;
    std::string name;
    std::string description;
    std::vector<std::uint32_t> items;
    std::vector<BuildSection> sections;
    bool operator==(const HeroBuild&) const = default;
};

struct PopularBuild {
    HeroBuild build;
    Record record;
    std::uint32_t players = 0;
    bool operator==(const PopularBuild&) const = default;
};

struct HeroInsights {
    std::uint32_t hero_id = 0;
    Record record;
    std::vector<TierRanking> item_tiers;
    HeroRelations relations;
    std::vector<PopularBuild> popular_builds;
    bool operator==(const HeroInsights&) const = default;
};

struct PlayerHeroInsights {
    std::uint32_t hero_id = 0;
    // May be absent while the item and build lists beside it are still filled.
    std::optional<HeroCareer> career;
    std::vector<TierRanking> item_tiers;
    std::vector<PopularBuild> builds;
    bool operator==(const PlayerHeroInsights&) const = default;
};

// In-memory rows of the item and build statistics; never cached.
struct ItemRecord {
    std::uint32_t item_id = 0;
    Record record;
    bool operator==(const ItemRecord&) const = default;
};

// Names its build by id only. Joined with the HeroBuild of that id, its record and players supply
// the other members of a PopularBuild.
struct BuildRecord {
    std::uint32_t build_id = 0;
    Record record;
    std::uint32_t players = 0;
    bool operator==(const BuildRecord&) const = default;
};

// The game catalogue of one interface language.

struct Hero {
    std::uint32_t id = 0;
    std::string name;
    std::optional<std::string> icon_url;
    bool operator==(const Hero&) const = default;
};

struct Item {
    std::uint32_t id = 0;
    std::string name;
    std::optional<std::string> icon_url;
    // Weapon is merely the first enumerator, so an item whose slot was never set looks like a
    // weapon item.
    ItemSlot slot = ItemSlot::Weapon;
    std::uint8_t tier = 0;
    std::uint32_t cost = 0;
    bool operator==(const Item&) const = default;
};

struct RankTier {
    std::uint8_t tier = 0;
    std::string name;
    std::optional<std::string> badge_url;
    std::vector<std::string> division_badge_urls;
    bool operator==(const RankTier&) const = default;
};

struct CatalogData {
    std::vector<Hero> heroes;
    std::vector<Item> items;
    std::vector<RankTier> ranks;
    bool operator==(const CatalogData&) const = default;
};

}  // namespace zendrift::domain

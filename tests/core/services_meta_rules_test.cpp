/*
 * Checks the pure rules behind the hero, item and build statistics: cache keys and time windows,
 * exact ratio ordering, matchup and synergy lists, tiered item rankings, and the choice of popular
 * builds. Each test feeds small literal rows straight into a function and compares the result,
 * with no server or storage involved. Hero pages and player pages share the item catalogue and the
 * tier grouping but sort by different rules, so each has its own ranking tests. Brace-initialised
 * rows depend on the field order of the domain structs, so reordering those fields changes what
 * the tables mean.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/services/meta_filter.hpp"
#include "core/services/meta_ranking.hpp"
#include "domain/meta/relations.hpp"
#include "core/services/player_hero_insights.hpp"

namespace zendrift::services::meta {
namespace {

using domain::HeroPairStat;
using domain::Item;
using domain::Record;

// Reduces the pairs to their opponent or partner ids, so a test can compare membership and order
// in one check without repeating the records.
std::vector<std::uint32_t> others(const std::vector<HeroPairStat>& pairs) {
    std::vector<std::uint32_t> ids;
    for (const HeroPairStat& pair : pairs) ids.push_back(pair.other_id);
    return ids;
}

// Keeps only the ids of a tier in ranked order; tests that also care about the record or pick rate
// compare the RankedItem itself.
std::vector<std::uint32_t> item_ids(const domain::TierRanking& tier) {
    std::vector<std::uint32_t> ids;
    for (const domain::RankedItem& item : tier.items) ids.push_back(item.item_id);
    return ids;
}

// Builds a catalogue entry in which only the id and the tier vary. The name, slot and price are
// fixed filler, so no expectation here can depend on them.
Item item(std::uint32_t id, std::uint8_t tier) { return Item{id, "item", std::nullopt, domain::ItemSlot::Weapon, tier, 500}; }

// The window index picks the day count (0, 1, 2 give 7d, 30d, 90d) and a missing bracket becomes
// "all". The board and pairs keys put their own prefix before the same window key, so changing the
// window text also changes where both are stored.
TEST(MetaFilterKeys, WindowBoardAndPairsKeys) {
    struct Case {
        MetaFilter filter;
        const char* window;
    };
    const Case cases[] = {
        {{std::nullopt, 0}, "7d/all"},
        {{std::nullopt, 1}, "30d/all"},
        {{TierBracket{1, 3}, 2}, "90d/tiers-1-3"},
        {{TierBracket{10, 11}, 1}, "30d/tiers-10-11"},
    };
    for (const Case& c : cases) EXPECT_EQ(window_key(c.filter), c.window);

    const MetaFilter filter{TierBracket{10, 11}, 1};
    EXPECT_EQ(board_key(filter), "meta/heroes/30d/tiers-10-11");
    EXPECT_EQ(pairs_key(filter), "meta/pairs/30d/tiers-10-11");
}

TEST(MetaFilterQuery, WindowStartRoundsDownToTheHourTowardMinusInfinity) {
    // Worked through for the first row: 1,765,000,000 minus 7 days (604,800 s) is 1,764,395,200,
    // which lies 2,800 s into its hour, so the start is 1,764,392,400. Rounding to the hour lets
    // queries made within the same hour share one start value.
    struct Case {
        std::int64_t now;
        std::uint8_t window;
        std::int64_t start;
    };
    const Case cases[] = {
        {1'765'000'000, 0, 1'764'392'400},
        {1'765'000'000, 2, 1'757'221'200},
        {1'700'003'599, 1, 1'697'410'800},
        {0, 0, -604'800},
        // -603,000 lies inside an hour: truncation toward zero would give -601,200.
        {1'800, 0, -604'800},
    };
    for (const Case& c : cases) {
        const MetaQuery query = MetaFilter{std::nullopt, c.window}.query(c.now);
        EXPECT_EQ(query.min_unix_timestamp, c.start) << c.now << " window " << int(c.window);
        EXPECT_FALSE(query.bracket);
    }
    const MetaFilter bracketed{TierBracket{4, 6}, 0};
    EXPECT_EQ(bracketed.query(1'765'000'000).bracket, (TierBracket{4, 6}));
}

// The lower bound is the first tier times ten and the upper bound is the last tier times ten plus
// six, so 10 to 11 gives 100 to 116. The 255 row needs 2,556, which would overflow if the result
// were kept in the tier's eight bits. Without a bracket there are no bounds at all, rather than a
// full range.
TEST(MetaFilterQuery, BadgeBoundsOfTheBracket) {
    struct Case {
        TierBracket bracket;
        std::uint32_t min_badge;
        std::uint32_t max_badge;
    };
    const Case cases[] = {{{10, 11}, 100, 116}, {{1, 3}, 10, 36}, {{255, 255}, 2550, 2556}};
    for (const Case& c : cases) {
        const auto bounds = MetaQuery{0, c.bracket}.badge_bounds();
        ASSERT_TRUE(bounds);
        EXPECT_EQ(bounds->min_average_badge, c.min_badge);
        EXPECT_EQ(bounds->max_average_badge, c.max_badge);
    }
    EXPECT_FALSE(MetaQuery{}.badge_bounds());
}

// Ratios are compared exactly, not through floating point. Cross-multiplying gives the expected
// order: for 1/2 against 3,000,000,000/4,000,000,000 the products are 4,000,000,000 and
// 6,000,000,000, and the second no longer fits 32 bits; wrapped, it would be 1,705,032,704 and
// reverse the order.
TEST(ExactRatioOrder, RatioThenMoreMatchesThenLowerOtherId) {
    struct Case {
        const char* what;
        std::vector<HeroPairStat> pairs;
        std::vector<std::uint32_t> order;
    };
    // In the last row the cross products differ by exactly one in favour of id 3. If the ratios
    // were compared as doubles they would tie, and the more-matches rule would wrongly put id 2
    // first.
    const std::vector<Case> cases = {
        {"equal ratio: more matches first", {{1, 2, {60, 30}}, {1, 3, {100, 50}}}, {3, 2}},
        {"equal ratio and matches: lower other_id first", {{1, 9, {100, 50}}, {1, 4, {100, 50}}}, {4, 9}},
        {"products beyond 32 bits", {{1, 2, {2, 1}}, {1, 3, {4'000'000'000, 3'000'000'000}}}, {3, 2}},
        // Equal as doubles; exactly, the 4294967293-match entry is ahead.
        {"ratios a double cannot tell apart",
         {{1, 2, {4'294'967'295, 2'147'483'648}}, {1, 3, {4'294'967'293, 2'147'483'647}}},
         {3, 2}},
    };
    // Takes each case by value because the sort works in place and the table is const.
    for (Case c : cases) {
        domain::meta::sort::by_exact_ratio(c.pairs);
        EXPECT_EQ(others(c.pairs), c.order) << c.what;
    }
}

// Matchups of hero 1 against heroes 100.. with win ratios falling as the id rises.
std::vector<HeroPairStat> falling_matchups(std::uint32_t count) {
    std::vector<HeroPairStat> pairs;
    for (std::uint32_t i = 0; i < count; ++i) pairs.push_back({1, 100 + i, {200, 180 - 10 * i}});
    return pairs;
}

// The strong list takes the best five first, and the weak list takes up to five of what remains,
// worst first, so no opponent appears in both. With 7 matchups only 105 and 106 are left for the
// weak list; with 12, those same two fall between the lists and appear in neither.
TEST(HeroRelations, StrongAndWeakSplit) {
    struct Case {
        std::uint32_t matchups;
        std::vector<std::uint32_t> strong;
        std::vector<std::uint32_t> weak;
    };
    const Case cases[] = {
        {3, {100, 101, 102}, {}},
        {5, {100, 101, 102, 103, 104}, {}},
        {7, {100, 101, 102, 103, 104}, {106, 105}},
        {12, {100, 101, 102, 103, 104}, {111, 110, 109, 108, 107}},
    };
    for (const Case& c : cases) {
        domain::Pairs pairs{falling_matchups(c.matchups), {}};
        // Shuffled input: the order comes from the ratios alone.
        std::reverse(pairs.matchups.begin(), pairs.matchups.end());
        const domain::HeroRelations relations = domain::meta::relations(pairs, 1);
        EXPECT_EQ(others(relations.strong_against), c.strong) << c.matchups;
        EXPECT_EQ(others(relations.weak_against), c.weak) << c.matchups;
    }
}

// A matchup counts only when the page's hero is on the first side, which drops the row for hero 5
// despite its 90% ratio. The minimum of 100 matches is inclusive: 100 stays and 99 goes. Strength
// is relative, not a cut at half: hero 2 is listed as strong with 40% because fewer than five rows
// qualify.
TEST(HeroRelations, OnlyThePagesHeroWithAHundredMatches) {
    const domain::Pairs pairs{
        {{1, 2, {100, 40}}, {1, 3, {99, 90}}, {5, 1, {500, 450}}, {1, 4, {300, 200}}},
        {},
    };
    const domain::HeroRelations relations = domain::meta::relations(pairs, 1);
    EXPECT_EQ(others(relations.strong_against), (std::vector<std::uint32_t>{4, 2}));
    EXPECT_TRUE(relations.weak_against.empty());
    EXPECT_TRUE(relations.best_with.empty());
}

// A synergy row may name the page's hero on either side, and the result always puts that hero
// first. The record is kept as it is when the sides swap, since both heroes share the same wins.
// Six rows qualify and five are kept, so hero 8 with 30% falls off the end.
TEST(HeroRelations, SynergiesAreTurnedTowardsThePagesHero) {
    const domain::Pairs pairs{
        {},
        {
            {1, 2, {200, 100}},
            {3, 1, {200, 150}},  // the hero on the other side
            {4, 5, {900, 800}},  // neither side
            {6, 1, {99, 99}},    // too few matches
            {1, 7, {400, 260}},
            {8, 1, {100, 30}},
            {1, 9, {100, 40}},
            {10, 1, {1000, 510}},
        },
    };
    const domain::HeroRelations relations = domain::meta::relations(pairs, 1);
    const std::vector<HeroPairStat> expected{
        {1, 3, {200, 150}}, {1, 7, {400, 260}}, {1, 10, {1000, 510}}, {1, 2, {200, 100}}, {1, 9, {100, 40}},
    };
    EXPECT_EQ(relations.best_with, expected);
    EXPECT_TRUE(relations.strong_against.empty());
}

// Each surviving row gets its win ratio as score and its share of the hero's matches as pick rate.
// Item 30 scores 90/150 = 0.6, and its share of 150/100 is capped at 1.0; item 10 scores 5/25 =
// 0.2 with a share of 25/100 = 0.25. A row with zero matches is dropped, which also avoids
// dividing by zero.
TEST(ItemRanking, RankKnownItemsDropsUnknownAndEmptyRowsAndCapsThePickRate) {
    const std::vector<Item> catalog{item(10, 1), item(20, 2), item(30, 3)};
    const std::vector<HeroItemStat> rows{
        {30, {150, 90}},  // more matches than the hero played
        {15, {50, 25}},   // not in the catalogue
        {20, {0, 0}},
        {10, {25, 5}},
    };
    // Item 30 of tier 3 stands before item 10 of tier 1 in the result, so callers cannot count on
    // ascending tiers from this step alone.
    const std::vector<ScoredItem> scored = rank_known_items(rows, 100, catalog);
    const std::vector<ScoredItem> expected{
        {0.6, 3, 150, 90, 1.0, 30},
        {0.2, 1, 25, 5, 0.25, 10},
    };
    EXPECT_EQ(scored, expected);

    // With no hero matches there is no base for a pick rate, so the result is empty instead of a
    // division by zero. An empty catalogue makes every item unknown.
    EXPECT_TRUE(rank_known_items(rows, 0, catalog).empty());
    EXPECT_TRUE(rank_known_items(rows, 100, {}).empty());
}

// Within a tier the win ratio decides, and the cap of five applies per tier, so items 1 and 2 are
// cut from tier 1 while tier 2 keeps all three. The pick-rate floor of 0.02 is inclusive and works
// regardless of score: item 51 won its only match, but 1/100 is below the floor.
TEST(ItemRanking, HeroTiersOrderByScoreCapFiveAndKeepThePickRateFloor) {
    std::vector<Item> catalog;
    for (std::uint32_t id = 1; id <= 7; ++id) catalog.push_back(item(id, 1));
    for (std::uint32_t id : {40u, 41u, 42u}) catalog.push_back(item(id, 2));
    for (std::uint32_t id : {50u, 51u}) catalog.push_back(item(id, 3));
    const std::vector<HeroItemStat> rows{
        {40, {10, 1}},  // tier 2 comes after tier 1 whatever its score
        {1, {10, 2}},  {2, {10, 3}}, {3, {10, 4}}, {4, {10, 5}}, {5, {10, 6}}, {6, {10, 7}}, {7, {10, 8}},
        {42, {2, 1}},  {41, {4, 2}},  // 1 of 2 and 2 of 4: equal scores, the lower id first
        {50, {2, 2}},                 // a pick rate of exactly 0.02 stays
        {51, {1, 1}},                 // 0.01 does not
    };
    const std::vector<domain::TierRanking> tiers = hero_item_tiers(rows, 100, catalog);
    // Stops the test here on a wrong count, because the lines below index into the vector.
    ASSERT_EQ(tiers.size(), 3u);
    EXPECT_EQ(tiers[0].tier, 1);
    EXPECT_EQ(item_ids(tiers[0]), (std::vector<std::uint32_t>{7, 6, 5, 4, 3}));
    EXPECT_EQ(tiers[1].tier, 2);
    EXPECT_EQ(item_ids(tiers[1]), (std::vector<std::uint32_t>{41, 42, 40}));
    EXPECT_EQ(tiers[2].tier, 3);
    EXPECT_EQ(item_ids(tiers[2]), (std::vector<std::uint32_t>{50}));
    EXPECT_EQ(tiers[0].items[0], (domain::RankedItem{7, {10, 8}, 0.1}));

    EXPECT_TRUE(hero_item_tiers(rows, 0, catalog).empty());
}

// Groups exist only for tiers that have rows, so tier 2 is followed directly by tier 4 with no
// empty tier 3 between. The cap of five is applied here too: ids 6 and 7 are dropped although all
// scores are equal.
TEST(ItemRanking, GroupByTierMakesOneGroupPerTierRun) {
    std::vector<ScoredItem> rows;
    for (std::uint32_t id = 1; id <= 7; ++id) rows.push_back({0.5, 2, 10, 5, 0.1, id});
    rows.push_back({0.5, 4, 10, 5, 0.1, 99});
    const std::vector<domain::TierRanking> tiers = group_by_tier(rows);
    ASSERT_EQ(tiers.size(), 2u);
    EXPECT_EQ(item_ids(tiers[0]), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(item_ids(tiers[1]), (std::vector<std::uint32_t>{99}));
}

// A player's own items are ordered by matches first, unlike the hero ranking, so item 2 leads with
// 12 matches despite winning only 3 of them. The ratio breaks the tie at 5 matches, and the id
// breaks the one between items 3 and 4.
TEST(PlayerItemRanking, MatchesBeforeScoreThenLowerId) {
    const std::vector<Item> catalog{item(1, 1), item(2, 1), item(3, 1), item(4, 1), item(5, 2)};
    const std::vector<HeroItemStat> rows{
        {1, {5, 5}},    // best ratio, fewer matches
        {2, {12, 3}},
        {3, {5, 4}},
        {4, {5, 4}},    // equal matches and ratio: after item 3
        {5, {1, 0}},    // 1 of 100: no floor on this page
    };
    const std::vector<domain::TierRanking> tiers = player::player_item_tiers(rows, 100, catalog);
    ASSERT_EQ(tiers.size(), 2u);
    EXPECT_EQ(item_ids(tiers[0]), (std::vector<std::uint32_t>{2, 1, 3, 4}));
    EXPECT_EQ(item_ids(tiers[1]), (std::vector<std::uint32_t>{5}));
}

// Row n has n matches and no wins, so the scores are all zero and the match count alone sets the
// order. The cap therefore removes items 1 and 2, the least played.
TEST(PlayerItemRanking, SevenItemsOfOneTierKeepTheFirstFive) {
    std::vector<Item> catalog;
    std::vector<HeroItemStat> rows;
    for (std::uint32_t id = 1; id <= 7; ++id) {
        catalog.push_back(item(id, 3));
        rows.push_back({id, {id, 0}});
    }
    const std::vector<domain::TierRanking> tiers = player::player_item_tiers(rows, 10, catalog);
    ASSERT_EQ(tiers.size(), 1u);
    EXPECT_EQ(item_ids(tiers[0]), (std::vector<std::uint32_t>{7, 6, 5, 4, 3}));
}

// The career's match count takes priority even when an item row is larger: 30 is used although
// item 999 has 40. A career with zero matches is a known zero and must not fall back to the items;
// the fallback applies only when there is no career.
TEST(PlayerItemRanking, PickRateBase) {
    const std::vector<HeroItemStat> rows{{1, {8, 4}}, {999, {40, 1}}, {2, {20, 10}}};
    struct Case {
        const char* what;
        std::optional<std::uint32_t> career_matches;
        std::vector<HeroItemStat> items;
        std::uint32_t base;
    };
    const Case cases[] = {
        {"the career's matches", 30, rows, 30},
        {"a career of no matches", 0, rows, 0},
        {"without a career, the largest item count, catalogue or not", std::nullopt, rows, 40},
        {"neither", std::nullopt, {}, 0},
    };
    for (const Case& c : cases) {
        std::optional<domain::HeroCareer> career;
        // Leaves the career unset for the cases without one, which keeps "no career" distinct from
        // "zero matches".
        if (c.career_matches) career = domain::HeroCareer{7, {*c.career_matches, 0}, 0, 0, 0, 0};
        EXPECT_EQ(player::pick_rate_base(career, c.items), c.base) << c.what;
    }
}

// Builds 10 and 20 tie at 50 matches, so the lower id goes first. The six kept run down to build
// 60 with 7 matches, leaving out builds 80 and 40 with 5 and 1. Fewer than six rows are returned
// as they are, without padding.
TEST(PopularBuilds, BestSixByMatchesThenLowerBuildId) {
    const std::vector<HeroBuildStat> rows{
        {80, {5, 1}, 1}, {20, {50, 1}, 1}, {70, {9, 1}, 1}, {10, {50, 1}, 1},
        {60, {7, 1}, 1}, {50, {30, 1}, 1}, {40, {1, 1}, 1}, {30, {8, 1}, 1},
    };
    std::vector<std::uint32_t> chosen;
    for (const HeroBuildStat& row : best_six(rows)) chosen.push_back(row.build_id);
    EXPECT_EQ(chosen, (std::vector<std::uint32_t>{10, 20, 50, 70, 30, 60}));
    EXPECT_EQ(best_six(std::vector<HeroBuildStat>(rows.begin(), rows.begin() + 2)).size(), 2u);
}

// Definitions are matched to the chosen rows by position, so a missing one must stay in the list
// as an empty slot. Removing it beforehand would shift the rest and give build 30 the record of
// build 20.
TEST(PopularBuilds, AMissingDefinitionIsLeftOutAndTheOthersKeepTheirOrder) {
    const std::vector<HeroBuildStat> chosen{{10, {50, 30}, 7}, {20, {40, 10}, 3}, {30, {20, 5}, 2}};
    std::vector<std::optional<domain::HeroBuild>> definitions{
        domain::HeroBuild{10, 7, "ten", "", {1}, {}},
        std::nullopt,
        domain::HeroBuild{30, 7, "thirty", "", {}, {}},
    };
    const std::vector<domain::PopularBuild> builds = popular_builds(chosen, definitions);
    ASSERT_EQ(builds.size(), 2u);
    EXPECT_EQ(builds[0], (domain::PopularBuild{*definitions[0], {50, 30}, 7}));
    EXPECT_EQ(builds[1], (domain::PopularBuild{*definitions[2], {20, 5}, 2}));
}

// Hero 7 appears twice and the first row wins, without adding the records up. A hero absent from
// the board yields a zero record rather than an error.
TEST(HeroRecord, FirstPickOfTheHeroOrZero) {
    const domain::Board board{{{3, {10, 4}, 90}, {7, {200, 110}, 900}, {7, {1, 1}, 1}}, {}};
    EXPECT_EQ(hero_record(board, 7), (Record{200, 110}));
    EXPECT_EQ(hero_record(board, 8), (Record{}));
}

}  // namespace
}  // namespace zendrift::services::meta

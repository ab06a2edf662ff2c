/*
 * Feeds short JSON answers to the statistics decoders and compares the records they give, or the
 * label of the failure they report. A record may come as an object with its fields in any order or
 * as an array with its values in a fixed order, and both forms must give the same result. One
 * invalid record fails the whole answer, with a single exception: a build whose identifier is a
 * valid number too large for 32 bits is left out and the rest is kept.
 */
#include "infra/api/analytics.hpp"

#include <gtest/gtest.h>

#include "support/decode_expect.hpp"

namespace zendrift::api {
namespace {

using namespace domain;
using testing_support::is_decode_failure;

TEST(AnalyticsAnswers, ConvertEachRecordKeepingOrderAndDuplicates) {
    // The same pair comes as an object with an extra field and as an array in the order hero,
    // enemy, wins, matches. Both become {7, 12, {100, 40}}, because the result holds matches
    // before wins, and neither copy is merged away.
    const auto counters = decode_hero_counter_stats(
        R"([{"hero_id":7,"enemy_hero_id":12,"wins":40,"matches_played":100,"kills":3},
            [7,12,40,100], {"matches_played":2,"wins":1,"enemy_hero_id":7,"hero_id":12}])");
    ASSERT_TRUE(counters.has_value()) << counters.error().debug();
    EXPECT_EQ(*counters, (std::vector<HeroPairStat>{{7, 12, {100, 40}}, {7, 12, {100, 40}}, {12, 7, {2, 1}}}));

    // The pair keeps the answer's orientation.
    const auto synergies = decode_hero_synergy_stats(R"([{"hero_id1":9,"hero_id2":3,"wins":5,"matches_played":8}])");
    ASSERT_TRUE(synergies.has_value()) << synergies.error().debug();
    EXPECT_EQ(*synergies, (std::vector<HeroPairStat>{{9, 3, {8, 5}}}));

    // 4294967295 is the largest 32-bit count and must come through whole.
    const auto bans = decode_hero_ban_stats(R"([{"hero_id":4,"bans":30,"matches":900},[5,0,4294967295]])");
    ASSERT_TRUE(bans.has_value()) << bans.error().debug();
    EXPECT_EQ(*bans, (std::vector<HeroBanStat>{{4, 30, 900}, {5, 0, 4294967295u}}));

    const auto heroes =
        decode_hero_stats(R"([{"hero_id":2,"wins":51,"matches":100,"bucket_matches_since_first_day":5000}])");
    ASSERT_TRUE(heroes.has_value()) << heroes.error().debug();
    EXPECT_EQ(*heroes, (std::vector<HeroPickStats>{{2, {100, 51}, 5000}}));

    const auto items = decode_item_stats("[[5, 3, 10], {\"item_id\":6,\"wins\":0,\"matches\":1}]");
    ASSERT_TRUE(items.has_value()) << items.error().debug();
    EXPECT_EQ(*items, (std::vector<ItemRecord>{{5, {10, 3}}, {6, {1, 0}}}));
}

TEST(BuildStats, LeaveOutBuildsWhoseIdDoesNotFit32Bits) {
    // 4294967296 is one past the 32-bit range and 18446744073709551615 is the 64-bit maximum: both
    // builds are dropped without an error. 4294967295 still fits and stays, as does the array
    // record, read as build 12 with 7 wins in 9 matches by 2 players.
    const auto builds = decode_build_stats(
        R"([{"hero_build_id":4294967296,"wins":1,"matches":2,"players":3},
            {"hero_build_id":4294967295,"wins":4,"matches":5,"players":6},
            [18446744073709551615,1,1,1],
            [12,7,9,2]])");
    ASSERT_TRUE(builds.has_value()) << builds.error().debug();
    EXPECT_EQ(*builds, (std::vector<BuildRecord>{{4294967295u, {5, 4}, 6}, {12, {9, 7}, 2}}));
}

TEST(AnalyticsAnswers, OneBadRecordFailsTheWholeAnswerWithItsLabel) {
    struct Case {
        std::string_view body;
        std::string_view label;
        std::function<bool(std::string_view)> fails;
    };
    // The decoders return different types, so each is wrapped in a function from body to bool,
    // which lets them share one table. The label given here is the one checked; the one in Case
    // only goes into the message.
    const auto check = [](auto decoder, std::string_view label) {
        return [decoder, label](std::string_view body) { return bool(is_decode_failure(decoder(body), label)); };
    };
    // The faults are a missing field, a fraction, a negative count, a count of 2^32, an array that
    // is too short and a repeated key. The last two show where leaving builds out ends: an
    // identifier of -1 or 2^64 is an error, not a build to skip.
    const Case cases[] = {
        {R"([{"hero_id":7,"enemy_hero_id":12,"wins":40}])", "hero matchup statistics",
         check(decode_hero_counter_stats, "hero matchup statistics")},
        {R"([{"hero_id1":1,"hero_id2":2,"wins":1,"matches_played":1.5}])", "hero synergy statistics",
         check(decode_hero_synergy_stats, "hero synergy statistics")},
        {R"([{"hero_id":1,"bans":-1,"matches":1}])", "hero ban statistics",
         check(decode_hero_ban_stats, "hero ban statistics")},
        {R"([{"hero_id":2,"wins":51,"matches":100}])", "hero statistics", check(decode_hero_stats, "hero statistics")},
        {R"([{"item_id":1,"wins":1,"matches":4294967296}])", "item statistics",
         check(decode_item_stats, "item statistics")},
        {R"([[1,2]])", "item statistics", check(decode_item_stats, "item statistics")},
        {R"([{"item_id":1,"item_id":1,"wins":1,"matches":1}])", "item statistics",
         check(decode_item_stats, "item statistics")},
        {R"([{"hero_build_id":-1,"wins":1,"matches":1,"players":1}])", "build statistics",
         check(decode_build_stats, "build statistics")},
        {R"([{"hero_build_id":18446744073709551616,"wins":1,"matches":1,"players":1}])", "build statistics",
         check(decode_build_stats, "build statistics")},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.fails(c.body)) << c.label << ": " << c.body;
}

}  // namespace
}  // namespace zendrift::api

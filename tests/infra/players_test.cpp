/*
 * Checks the decoders for the player answers: Steam profiles, rank badge, teammate statistics,
 * hero statistics and match history. Each takes the raw body and gives either the converted domain
 * values or a decode failure naming the kind of answer. The tests mark the line between data that
 * is merely unknown, which becomes an empty optional, and data that is malformed, where one bad
 * entry discards the whole list. Order and repeated entries are kept as received.
 */
#include "infra/api/players.hpp"

#include <gtest/gtest.h>

#include "support/decode_expect.hpp"

namespace zendrift::api {
namespace {

using namespace domain;
using testing_support::api_fixture;
using testing_support::is_decode_failure;

TEST(SteamProfiles, KeepNamesAsReceivedUnlessBlankAndDropEmptyAvatars) {
    const auto profiles = decode_steam_profiles(api_fixture("steam_profiles_with_blank_names.json"));
    ASSERT_TRUE(profiles.has_value()) << profiles.error().debug();
    // Spaces around a name or an avatar address stay, since the values are not trimmed. A name or
    // avatar that counts as blank or empty becomes an empty optional, and the profile itself
    // remains in the list.
    EXPECT_EQ(*profiles, (std::vector<PlayerProfile>{
                             {12345, " Haze Main ", "https://avatars.example.com/a_full.jpg"},
                             {2, std::nullopt, std::nullopt},
                             {3, std::nullopt, std::nullopt},
                             {4, std::nullopt, std::nullopt},
                             {5, "Zo\u00EB", " https://avatars.example.com/z.jpg "},
                         }));
}

TEST(SteamProfiles, OneBadProfileFailsTheWholeAnswer) {
    // The first body has a good profile before the bad one; failure is still expected, so no
    // partial list is handed out.
    const std::string_view bodies[] = {
        R"([{"account_id":1,"personaname":"a"},{"account_id":2,"personaname":null}])",
        R"([{"account_id":1}])",
        R"([{"personaname":"a"}])",
        R"([{"account_id":-1,"personaname":"a"}])",
        R"([{"account_id":1,"personaname":"a","avatarfull":false}])",
    };
    for (const auto body : bodies) {
        EXPECT_TRUE(is_decode_failure(decode_steam_profiles(body), "Steam profiles")) << body;
    }
}

TEST(PlayerRank, GivesABadgeOnlyForRankedTiersAndDivisions) {
    struct Case {
        std::string_view body;
        std::optional<Badge> badge;
    };
    // The number splits into tier and division by ten: 73 gives 7 and 3, and 116 gives 11 and 6,
    // the highest one here. 117 has division 7 and 120 has tier 12, both out of range, and 9 has
    // tier 0. Division 0 is allowed, as 10 shows.
    const Case cases[] = {
        {R"({"badge":0})", std::nullopt},
        {R"({"badge":9})", std::nullopt},
        {R"({"badge":10})", Badge{1, 0}},
        {R"({"badge":73,"account_id":5})", Badge{7, 3}},
        {R"({"badge":116})", Badge{11, 6}},
        {R"({"badge":117})", std::nullopt},
        {R"({"badge":120})", std::nullopt},
        {R"({"badge":2560})", std::nullopt},
        {R"({"badge":4294967295})", std::nullopt},
        {R"([35])", Badge{3, 5}},
    };
    for (const auto& c : cases) {
        const auto badge = decode_player_rank(c.body);
        ASSERT_TRUE(badge.has_value()) << c.body << ": " << badge.error().debug();
        // Two layers: the outer result says whether the body could be read, the inner optional
        // whether the number is a rank. A number out of range is therefore no error.
        EXPECT_EQ(*badge, c.badge) << c.body;
    }
    // 7.0 is refused although it is a whole number, because it is written as a fraction.
    const std::string_view bad[] = {R"({"badge":null})", R"({"rank":5})", R"({"badge":7.0})", R"({"badge":-1})",
                                    R"([])", R"([{"badge":1}])"};
    for (const auto body : bad) EXPECT_TRUE(is_decode_failure(decode_player_rank(body), "player rank")) << body;
}

TEST(MateStats, GiveOneRecordPerMateInOrder) {
    // An entry may be an object with its keys in any order or an array in the order mate, wins,
    // matches. Unknown keys such as "kills" are ignored.
    const auto mates = decode_mate_stats(
        R"([{"mate_id":9,"wins":3,"matches_played":5,"kills":1},[4,0,2],{"matches_played":1,"mate_id":9,"wins":1}])");
    ASSERT_TRUE(mates.has_value()) << mates.error().debug();
    // The record holds matches before wins, the reverse of the array form: [4,0,2] becomes {2, 0}.
    // Mate 9 appears twice and is not merged.
    EXPECT_EQ(*mates, (std::vector<MateStat>{{9, {5, 3}}, {4, {2, 0}}, {9, {1, 1}}}));

    // The last body is a valid entry on its own, refused because it is not in a list.
    const std::string_view bad[] = {
        R"([{"mate_id":9,"wins":3.0,"matches_played":5}])",
        R"([{"mate_id":9,"wins":-1,"matches_played":5}])",
        R"([{"mate_id":9,"matches_played":5}])",
        R"({"mate_id":9,"wins":3,"matches_played":5})",
    };
    for (const auto body : bad) EXPECT_TRUE(is_decode_failure(decode_mate_stats(body), "teammate statistics")) << body;
}

TEST(PlayerHeroStats, GiveCareersWithUnknownRatesWhereTheyAreNullOrAbsent) {
    const auto careers = decode_player_hero_stats(api_fixture("player_hero_stats_with_missing_rates.json"));
    ASSERT_TRUE(careers.has_value()) << careers.error().debug();
    // Each rate can be unknown by itself: hero 9 keeps 250.0 between two missing ones. The time of
    // the last match is signed, so -5 passes unchanged.
    EXPECT_EQ(*careers, (std::vector<HeroCareer>{
                            {7, {120, 66}, 1234.5, 987.0, 0.25, 1718000000},
                            {8, {3, 0}, std::nullopt, std::nullopt, std::nullopt, -5},
                            {9, {1, 1}, std::nullopt, 250.0, std::nullopt, 0},
                        }));
    // A measured zero stays a zero.
    const auto zeros = decode_player_hero_stats(
        R"([{"hero_id":7,"matches_played":1,"wins":0,"last_played":0,"networth_per_min":0,"damage_per_min":0.0,"accuracy":0}])");
    ASSERT_TRUE(zeros.has_value()) << zeros.error().debug();
    // An empty optional does not equal 0.0, so this fails if a zero is taken for a missing rate.
    EXPECT_EQ(*zeros, (std::vector<HeroCareer>{{7, {1, 0}, 0.0, 0.0, 0.0, 0}}));

    // Unlike the rates, last_played is required. 9223372036854775808 is 2^63, one more than a
    // signed 64-bit number can hold.
    const std::string_view bad[] = {
        R"([{"hero_id":7,"matches_played":1,"wins":1}])",
        R"([{"hero_id":7,"matches_played":1,"wins":1,"last_played":1.5}])",
        R"([{"hero_id":7,"matches_played":1,"wins":1,"last_played":9223372036854775808}])",
        R"([{"hero_id":7,"matches_played":1,"wins":1,"last_played":0,"accuracy":"high"}])",
    };
    for (const auto body : bad) {
        EXPECT_TRUE(is_decode_failure(decode_player_hero_stats(body), "player hero statistics")) << body;
    }
}

TEST(MatchHistory, ConvertsEveryEntryWithItsKindAndOutcome) {
    const auto history = decode_match_history(api_fixture("match_history_modes.json"));
    ASSERT_TRUE(history.has_value()) << history.error().debug();
    // The first match id is 2^64 - 1, so ids need the full unsigned range, while the start time
    // may be negative. Matches of kind Other stay in the history and still get an outcome.
    EXPECT_EQ(*history, (std::vector<MatchSummary>{
                            {18446744073709551615u, 7, MatchKind::Ranked, Outcome::Win, {10, 2, 15}, 45000, 2100,
                             1718000000},
                            {2, 8, MatchKind::StreetBrawl, Outcome::Loss, {0, 0, 0}, 0, 0, -1},
                            {3, 9, MatchKind::Other, Outcome::Win, {1, 2, 3}, 4, 5, 5},
                            {4, 9, MatchKind::Other, Outcome::Loss, {1, 2, 3}, 4, 5, 5},
                        }));
}

TEST(MatchHistory, AnEntryMissingAnyKeyFailsTheWholeAnswer) {
    const std::string_view keys[] = {"match_id",      "hero_id",        "start_time",     "game_mode",
                                     "match_mode",    "player_team",    "player_kills",   "player_deaths",
                                     "player_assists", "net_worth",     "match_duration_s", "match_result"};
    // Builds one body per key with just that key left out and the value 1 for the rest, so the
    // bodies differ only in what is missing.
    for (const auto left_out : keys) {
        std::string body = "[{";
        // The comma depends on what was already written, not on the position in the list: with
        // "match_id" left out, "hero_id" comes first and must not have one.
        bool first = true;
        for (const auto key : keys) {
            if (key == left_out) continue;
            body += (first ? "\"" : ",\"") + std::string(key) + "\":1";
            first = false;
        }
        body += "}]";
        EXPECT_TRUE(is_decode_failure(decode_match_history(body), "match history")) << left_out;
    }
    // Eleven values for twelve fields: the array form may not be short either.
    EXPECT_TRUE(is_decode_failure(decode_match_history("[[1,2,3,4,5,6,7,8,9,10,11]]"), "match history"));
}

}  // namespace
}  // namespace zendrift::api

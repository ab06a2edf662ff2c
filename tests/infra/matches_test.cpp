/*
 * Checks how the answer about one match becomes a domain match with its players. The tests
 * separate two kinds of odd input: a well-formed side that is not known only leaves the winner
 * open, while a missing, mistyped or repeated field fails the whole answer. Small bodies come from
 * metadata_with, which fixes the other match fields so that a case varies just the winner or the
 * players; the full conversion is compared against a fixture.
 */
#include "infra/api/matches.hpp"

#include <gtest/gtest.h>

#include "support/decode_expect.hpp"

namespace zendrift::api {
namespace {

using namespace domain;
using testing_support::api_fixture;
using testing_support::is_decode_failure;

// The winner part is pasted in as raw text, so it must bring its own trailing comma; an empty one
// leaves the key out. The players part is the complete JSON value for its key.
std::string metadata_with(std::string_view winner, std::string_view players) {
    return R"({"match_info":{"match_id":1,"start_time":2,"duration_s":3,)" + std::string(winner) +
           R"("game_mode":1,"match_mode":1,"players":)" + std::string(players) + "}}";
}

TEST(MatchMetadata, ConvertsTheMatchAndThePlayersOnAKnownSide) {
    const auto match = decode_match_metadata(api_fixture("match_metadata_mixed_players.json"));
    ASSERT_TRUE(match.has_value()) << match.error().debug();
    EXPECT_EQ(match->match_id, 31000123u);
    EXPECT_EQ(match->kind, MatchKind::Ranked);
    EXPECT_EQ(match->started_at, 1718000000);
    EXPECT_EQ(match->duration_secs, 1985u);
    EXPECT_EQ(match->winner, Team::Archmother);
    // Comparing whole vectors also fixes the order and shows that no further player was kept.
    EXPECT_EQ(match->players, (std::vector<MatchPlayer>{
                                  {11, std::nullopt, Team::HiddenKing, 7, {5, 3, 9}, 30000, 28, {1, 3, 4}},
                                  {14, std::nullopt, Team::Archmother, 10, {0, 0, 0}, 0, 0, {}},
                                  {15, std::nullopt, Team::Archmother, 11, {1, 2, 3}, 4, 5, {}},
                                  {16, std::nullopt, Team::HiddenKing, 12, {0, 0, 0}, 0, 0, {6}},
                              }));
}

TEST(MatchMetadata, WinnerIsOnlyAKnownSide) {
    struct Case {
        std::string_view winner;
        std::optional<Team> team;
    };
    // The number 2, null and an absent key all mean no known winner, and none of them is an error.
    // A winner of -1, in the next test, is one.
    const Case cases[] = {
        {R"("winning_team":0,)", Team::HiddenKing},
        {R"("winning_team":1,)", Team::Archmother},
        {R"("winning_team":2,)", std::nullopt},
        {R"("winning_team":null,)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto match = decode_match_metadata(metadata_with(c.winner, "[]"));
        ASSERT_TRUE(match.has_value()) << c.winner << ": " << match.error().debug();
        EXPECT_EQ(match->winner, c.team) << c.winner;
        EXPECT_TRUE(match->players.empty());
        // The helper's game_mode 1 with match_mode 1 gives the standard kind; an empty player list
        // is accepted.
        EXPECT_EQ(match->kind, MatchKind::Standard);
    }
}

TEST(MatchMetadata, AnyBadPartFailsTheWholeAnswer) {
    // The third body lacks duration_s. Further down, "team" appears twice with the same value and
    // still fails, and the last body is valid JSON up to the stray text after it.
    const std::string bodies[] = {
        R"({"match_id":1})",
        R"({"match_info":null})",
        R"({"match_info":{"match_id":1,"start_time":2,"winning_team":0,"game_mode":1,"match_mode":1,"players":[]}})",
        metadata_with("", "null"),
        metadata_with("", "{}"),
        metadata_with(R"("winning_team":-1,)", "[]"),
        metadata_with("", R"([{"account_id":1,"team":0,"hero_id":2,"items":null}])"),
        metadata_with("", R"([{"team":0,"hero_id":2}])"),
        metadata_with("", R"([{"account_id":1,"team":0,"hero_id":2,"items":[{"sold_time_s":5}]}])"),
        metadata_with("", R"([{"account_id":1,"team":0,"team":0,"hero_id":2}])"),
        metadata_with("", R"([[1,0,2,null,null,null,null]])"),
        metadata_with("", R"([{"account_id":1,"team":2.5,"hero_id":2}])"),
        metadata_with("", "[]") + " x",
    };
    for (const auto& body : bodies) {
        EXPECT_TRUE(is_decode_failure(decode_match_metadata(body), "match metadata")) << body;
    }
}

}  // namespace
}  // namespace zendrift::api

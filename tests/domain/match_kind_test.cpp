/*
 * Checks the MatchKind that match_kind_from_modes returns for a table of mode pairs.
 */
#include <gtest/gtest.h>

#include "domain/game_records.hpp"

namespace zendrift::domain {
namespace {

TEST(MatchKindFromModes, FollowsTheModeTable) {
    struct Case {
        std::uint32_t game_mode;
        std::uint32_t match_mode;
        MatchKind kind;
    };
    // With game_mode 1 the match_mode decides, and values without a kind of their own give Other.
    // With game_mode 4 it makes no difference: 0, 4 and 99 all give StreetBrawl. Match_mode 4
    // under game_mode 2 is Other, not Ranked.
    const Case cases[] = {
        {1, 1, MatchKind::Standard},    {1, 2, MatchKind::PrivateLobby}, {1, 4, MatchKind::Ranked},
        {1, 0, MatchKind::Other},       {1, 3, MatchKind::Other},        {1, 5, MatchKind::Other},
        {1, 4294967295u, MatchKind::Other},
        {4, 0, MatchKind::StreetBrawl}, {4, 4, MatchKind::StreetBrawl},  {4, 99, MatchKind::StreetBrawl},
        {0, 1, MatchKind::Other},       {2, 4, MatchKind::Other},        {3, 1, MatchKind::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(match_kind_from_modes(c.game_mode, c.match_mode), c.kind)
            << "game_mode " << c.game_mode << " match_mode " << c.match_mode;
    }
}

}  // namespace
}  // namespace zendrift::domain

/*
 * Checks the ranking of followed players on one hero. hero_ladder picks each player's row for that
 * hero and orders the players, and hero_ladder_rows turns the result into display texts and marks
 * the user's own line. Players with at least ten matches on the hero are ranked and numbered;
 * those below come after them without a position.
 */
#include "core/view/hero_ladder.hpp"

#include <gtest/gtest.h>

namespace zendrift::view {
namespace {

constexpr std::uint32_t hero_id = 7;

// A followed player with the given rows; `followed` keeps insertion order.
void follow(FriendsLadderState& feature, std::uint32_t account, std::vector<PerHeroRow> heroes,
            std::optional<std::string> name = std::nullopt) {
    // The account goes into both `followed`, which gives the order, and `entries`, which gives the
    // data. A test that wants a player still waiting for data adds only the first.
    FriendEntry e;
    e.stats.account_id = account;
    e.stats.heroes = std::move(heroes);
    e.stats.name = std::move(name);
    feature.followed.push_back(account);
    feature.entries.emplace(account, std::move(e));
}

PerHeroRow on_hero(std::uint32_t matches, std::uint32_t wins, std::uint32_t kills = 0, std::uint32_t deaths = 0,
                   std::uint32_t assists = 0) {
    // PerHeroRow is filled by position: matches, wins, hero, kills, deaths, assists. The hero id
    // sits in the middle, so a shifted argument would compile unnoticed.
    return PerHeroRow{matches, wins, hero_id, kills, deaths, assists};
}

struct Line {
    std::string account;
    std::string position;
    bool operator==(const Line&) const = default;
};

// Runs both stages and keeps only account and position, enough to check order and numbering
// together.
std::vector<Line> lines(const FriendsLadderState& feature, std::optional<std::uint32_t> own = std::nullopt) {
    std::vector<Line> out;
    for (const auto& row : hero_ladder_rows(hero_ladder(feature, hero_id), own)) {
        out.push_back({row.account_id, row.position});
    }
    return out;
}

// Player 3 leads with 15/20 = 0.75. 7/10 and 14/20 are the same ratio, so 2 wins by its 20
// matches, and 1 precedes 4 because it is followed first. Player 5's perfect 50 matches are on
// another hero and do not count; its 3/12 puts it last.
TEST(HeroLadder, RanksByExactWinRatioThenMatchesThenFollowedOrder) {
    FriendsLadderState feature;
    follow(feature, 1, {on_hero(10, 7)});
    follow(feature, 2, {on_hero(20, 14)});
    follow(feature, 3, {on_hero(20, 15)});
    follow(feature, 4, {on_hero(10, 7)});
    follow(feature, 5, {PerHeroRow{50, 50, 8, 0, 0, 0}, on_hero(12, 3)});
    EXPECT_EQ(lines(feature), (std::vector<Line>{{"3", "1"}, {"2", "2"}, {"1", "3"}, {"4", "4"}, {"5", "5"}}));
}

// The threshold lies at ten matches: 1 win in 10 is ranked, while 9 wins in 9 is not. Players
// without a row for the hero, or without data, are left out altogether.
TEST(HeroLadder, ListsPlayersUnderTheThresholdAfterTheRankedOnesWithoutPosition) {
    FriendsLadderState feature;
    follow(feature, 1, {on_hero(9, 9)});
    follow(feature, 2, {on_hero(10, 1)});
    follow(feature, 3, {on_hero(3, 0)});
    follow(feature, 4, {on_hero(9, 0)});
    follow(feature, 5, {PerHeroRow{40, 20, 8, 0, 0, 0}});  // never played the hero
    feature.followed.push_back(6);                          // data not arrived yet
    EXPECT_EQ(lines(feature), (std::vector<Line>{{"2", "1"}, {"1", ""}, {"4", ""}, {"3", ""}}));
}

TEST(HeroLadder, NoFollowedPlayerGivesNoLine) {
    const FriendsLadderState feature;
    EXPECT_TRUE(hero_ladder(feature, hero_id).empty());
}

// Player 43 comes first with 1000/2000 against 4/10. 23 kills in 40 deaths give 0.575, written
// "0,58"; without a death the value is 12 + 11 = 23. The initial of "ß" is "SS", so an initial can
// be longer than one letter.
TEST(HeroLadderRows, FormatsEachPlayer) {
    FriendsLadderState feature;
    follow(feature, 42, {on_hero(10, 4, 12, 0, 11)}, "ßigmund");
    follow(feature, 43, {on_hero(2000, 1000, 23, 40, 0)});
    feature.entries.at(42).avatar = images::Picture::from_rgba(1, 1, {0, 0, 0, 0});

    const auto rows = hero_ladder_rows(hero_ladder(feature, hero_id), 43u);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].account_id, "43");
    EXPECT_EQ(rows[0].kda, "0,58");
    EXPECT_EQ(rows[0].matches, "2\u00A0000");
    EXPECT_EQ(rows[0].name, "");
    EXPECT_EQ(rows[0].initial, "");
    EXPECT_TRUE(rows[0].is_me);
    EXPECT_FALSE(rows[0].avatar);

    EXPECT_EQ(rows[1].account_id, "42");
    EXPECT_EQ(rows[1].position, "2");
    EXPECT_EQ(rows[1].kda, "23,00");  // no death: kills + assists
    EXPECT_EQ(rows[1].name, "ßigmund");
    EXPECT_EQ(rows[1].initial, "SS");
    EXPECT_EQ(rows[1].win_rate, "40,0\u00A0%");
    EXPECT_FLOAT_EQ(rows[1].win_ratio, 0.4f);
    EXPECT_FALSE(rows[1].is_me);
    EXPECT_TRUE(rows[1].avatar);

    for (const auto& row : hero_ladder_rows(hero_ladder(feature, hero_id), std::nullopt)) EXPECT_FALSE(row.is_me);
}

TEST(HeroLadderRows, ShowsADashForAnEntryWithoutMatches) {
    FriendEntry player;
    player.stats.account_id = 9;
    // Built by hand to reach the formatting of a row with zero matches directly. The item only
    // points to `player`, which therefore has to outlive it.
    const HeroLadderItem item{std::nullopt, &player, PerHeroRow{0, 0, hero_id, 0, 0, 0}};
    const auto rows = hero_ladder_rows(std::span(&item, 1), std::nullopt);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].win_rate, "\u2014");
    // The text is a dash, but the numeric ratio still needs a value and takes the middle, 0.5.
    EXPECT_FLOAT_EQ(rows[0].win_ratio, 0.5f);
    EXPECT_EQ(rows[0].position, "");
    EXPECT_EQ(rows[0].kda, "0,00");
}

}  // namespace
}  // namespace zendrift::view

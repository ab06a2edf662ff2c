/*
 * Checks the orders and pairings behind match and comparison lists. The first test sorts pointers
 * to players. The others build each player's hero totals by hand and let pair_hero_rows join them
 * into one row per shared hero; the last then hands those rows to sort::common_heroes, which
 * orders them in place.
 */
#include "core/view/match_orders.hpp"

#include <gtest/gtest.h>

namespace zendrift {
namespace {

using view::FriendStats;
using view::PerHeroRow;

TEST(MatchPlayers, OrdersByMostSoulsThenLowestAccount) {
    std::vector<domain::MatchPlayer> team(4);
    team[0].account_id = 70, team[0].souls = 12000;
    team[1].account_id = 50, team[1].souls = 15500;
    team[2].account_id = 30, team[2].souls = 12000;
    team[3].account_id = 10, team[3].souls = 0;
    // Only these pointers are reordered, so team keeps its order and must outlive the list.
    // Accounts 70 and 30 tie at 12000 souls, and 30 goes first.
    std::vector<const domain::MatchPlayer*> order{&team[0], &team[1], &team[2], &team[3]};
    sort::match_players(order);
    std::vector<std::uint32_t> accounts;
    for (const auto* player : order) accounts.push_back(player->account_id);
    EXPECT_EQ(accounts, (std::vector<std::uint32_t>{50, 30, 70, 10}));
    EXPECT_EQ(team[0].account_id, 70u);

    std::vector<const domain::MatchPlayer*> empty;
    sort::match_players(empty);
    EXPECT_TRUE(empty.empty());
}

FriendStats player(std::vector<PerHeroRow> heroes) {
    FriendStats stats;
    stats.heroes = std::move(heroes);
    return stats;
}

PerHeroRow on(std::uint32_t hero, std::uint32_t matches, std::uint32_t wins) {
    // The initializer follows the field order, with matches and wins before the hero id; a swapped
    // pair would still compile.
    return PerHeroRow{matches, wins, hero, 0, 0, 0};
}

TEST(PairHeroRows, KeepsHeroesThatAtLeastTwoPlayersPlayed) {
    const std::vector<FriendStats> players{player({on(1, 4, 1), on(2, 3, 3)}), player({on(2, 5, 0)}),
                                           player({on(3, 2, 2)})};
    const auto rows = comparing::pair_hero_rows(players, {1, 2, 3});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].hero_id, 2u);
    EXPECT_EQ(rows[0].total_matches, 8u);
    // One cell per player in input order, empty where that player lacks the hero. Nobody reaches
    // ten matches, so there is no best player.
    EXPECT_EQ(rows[0].cells, (std::vector<std::optional<PerHeroRow>>{on(2, 3, 3), on(2, 5, 0), std::nullopt}));
    EXPECT_FALSE(rows[0].unique_best);
}

TEST(PairHeroRows, FindsTheOneBestPlayerAmongThoseWithTenMatches) {
    struct Case {
        std::vector<std::optional<PerHeroRow>> cells;  // none: the player has not played the hero
        bool unique_best;
        std::size_t best_player;
    };
    // Players below ten matches are left out and the rest compared by win rate: 12 of 20 ties with
    // 6 of 10, while 1 of 12 wins alone because 9 of 9 is too few. best_player is checked only
    // where unique_best is true.
    const Case cases[] = {
        {{on(5, 10, 6), on(5, 10, 6)}, false, 0},
        {{on(5, 10, 6), on(5, 10, 6), on(5, 20, 15)}, true, 2},
        {{on(5, 20, 15), on(5, 10, 6), on(5, 10, 6)}, true, 0},
        {{on(5, 10, 6), on(5, 20, 15), on(5, 20, 15)}, false, 1},
        {{on(5, 20, 12), on(5, 10, 6)}, false, 0},
        {{on(5, 9, 9), on(5, 10, 5)}, true, 1},
        {{on(5, 9, 9), on(5, 3, 1)}, false, 0},
        {{on(5, 9, 9), std::nullopt, on(5, 12, 1)}, true, 2},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::vector<FriendStats> players;
        // A player without hero 5 gets a row for hero 6 instead, so the list is not empty but the
        // cell for hero 5 must be.
        for (const auto& cell : c.cells) players.push_back(cell ? player({*cell}) : player({on(6, 1, 1)}));
        const auto rows = comparing::pair_hero_rows(players, {5});
        ASSERT_EQ(rows.size(), 1u) << i;
        EXPECT_EQ(rows[0].unique_best, c.unique_best) << i;
        if (c.unique_best) {
            EXPECT_EQ(rows[0].best_player, c.best_player) << i;
        }
    }
}

TEST(CommonHeroes, MostPlayedFirstWithEqualTotalsInHeroOrder) {
    std::vector<FriendStats> players(2);
    const std::uint32_t totals[] = {5, 30, 12, 30, 2, 40, 9};
    for (std::uint32_t hero = 0; hero < 7; ++hero) {
        // Splitting a total into total - 1 and 1 gives each hero two players, without which
        // pair_hero_rows would drop it.
        players[0].heroes.push_back(on(hero + 1, totals[hero] - 1, 0));
        players[1].heroes.push_back(on(hero + 1, 1, 0));
    }
    auto rows = comparing::pair_hero_rows(players, {1, 2, 3, 4, 5, 6, 7});
    sort::common_heroes(rows);
    std::vector<std::uint32_t> heroes;
    for (const auto& row : rows) heroes.push_back(row.hero_id);
    EXPECT_EQ(heroes, (std::vector<std::uint32_t>{6, 2, 4, 3, 7, 1, 5}));
}

}  // namespace
}  // namespace zendrift

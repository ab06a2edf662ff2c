/*
 * Checks how build_columns turns a list of player summaries into side-by-side columns: which
 * player gets the best flag for each figure, which texts are shown, and which heroes are listed as
 * played in common. The small builders below make summaries, hero records and a catalog from a few
 * numbers, and the flags are reduced to plain booleans so that a whole table can be compared at
 * once. Expected figures are put together from the process's number format, so they do not depend
 * on one set of separators. The last test covers the text of a single hero cell directly, through
 * record_cell_text.
 */
#include "app/features/comparison.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/view/number_format.hpp"

namespace zendrift::app::features::friends::comparing {
namespace {

using view::PerHeroRow;

// "whole,fraction %" in the process's number format.
std::string percent(std::string_view whole, std::string_view fraction) {
    // With a "." separator, percent("50", "0") gives "50.0" followed by the format's own percent
    // suffix.
    const view::NumberFormat& format = view::number_format();
    return std::string(whole) + std::string(format.decimal_separator) + std::string(fraction) +
           std::string(format.percent_suffix);
}

// The record reads matches first, then wins: {10, 5} is 5 wins in 10 matches. Without matches, the
// KDA and the averages stay unset.
FriendSummary line(std::uint32_t account, domain::Record record, std::vector<PerHeroRow> heroes = {},
                   std::optional<domain::Badge> badge = std::nullopt) {
    FriendSummary summary;
    summary.stats.account_id = account;
    summary.stats.record = record;
    summary.stats.heroes = std::move(heroes);
    summary.stats.badge = badge;
    if (record.matches > 0) {
        // The KDA equals the number of wins, so in the flag cases the best KDA goes to whoever has
        // the most wins, and equal wins tie.
        summary.stats.kda = view::Ratio{record.wins, 1};  // any figure that differs between players
        summary.stats.average_kda = view::KdaRatios{view::Ratio{3, 2}, view::Ratio{1, 1}, view::Ratio{1, 4}};
    }
    return summary;
}

// Takes the id first, then matches, then wins: hero(1, 10, 6) is 6 wins in 10 matches on hero 1.
PerHeroRow hero(std::uint32_t id, std::uint32_t matches, std::uint32_t wins) {
    return PerHeroRow{.matches = matches, .wins = wins, .hero_id = id};
}

// Heroes 1 to 9, named "Hero 1" to "Hero 9"; a higher id serves as one the catalog does not know.
domain::CatalogData catalog() {
    domain::CatalogData data;
    for (std::uint32_t id = 1; id <= 9; ++id) data.heroes.push_back(domain::Hero{id, "Hero " + std::to_string(id), {}});
    return data;
}

// The field order matters: the expected tables and flags() both fill it by position, as rank, win
// rate, matches, KDA.
struct Flags {
    bool rank, win_rate, matches, kda;
    bool operator==(const Flags&) const = default;
};

std::vector<Flags> flags(const std::vector<ComparisonColumn>& columns) {
    std::vector<Flags> out;
    for (const ComparisonColumn& c : columns) out.push_back({c.best_rank, c.best_win_rate, c.best_matches, c.best_kda});
    return out;
}

TEST(ComparisonColumns, TheBestFlagGoesToOnePlayerAloneOrToNone) {
    struct Case {
        const char* name;
        std::vector<FriendSummary> lines;
        std::vector<Flags> expected;
    };
    // One row of flags per player, in input order. In the first case two players share the top
    // badge {5, 4}, so nobody gets the rank flag, and 5/10 equals 10/20, so nobody gets the win
    // rate. In the second, equal records leave only the division to decide, 4 over 2. In the
    // third, the single player with matches leads those three figures with no rival, while badge
    // {11, 1} takes the rank from {2, 1}.
    const std::vector<Case> cases{
        {"5/10 and 10/20 tie on the win ratio above a lower third; 20 matches and 10 wins lead alone",
         {line(1, {10, 5}, {}, domain::Badge{5, 2}), line(2, {20, 10}, {}, domain::Badge{5, 4}),
          line(3, {4, 1}, {}, domain::Badge{5, 4})},
         {{false, false, false, false}, {false, false, true, true}, {false, false, false, false}}},
        {"the same tier: the higher division; an unranked player is no candidate",
         {line(1, {10, 9}, {}, domain::Badge{7, 2}), line(2, {10, 9}, {}, domain::Badge{7, 4}), line(3, {0, 0})},
         {{false, false, false, false}, {true, false, false, false}, {false, false, false, false}}},
        {"a player without counted matches takes part in the rank only",
         {line(1, {0, 0}, {}, domain::Badge{11, 1}), line(2, {3, 1}, {}, domain::Badge{2, 1})},
         {{true, false, false, false}, {false, true, true, true}}},
        {"nobody ranked and nobody with matches: no flag at all", {line(1, {0, 0}), line(2, {0, 0})},
         {{false, false, false, false}, {false, false, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flags(build_columns(c.lines, catalog())), c.expected);
    }
}

TEST(ComparisonColumns, APlayerWithoutCountedMatchesShowsDashesAndNoFavourite) {
    FriendSummary empty = line(77, {0, 0});
    empty.rank_label = "";
    // Four heroes for three favourite places: heroes 2 and 4 tie at 100 matches, and the one
    // listed first must stay.
    FriendSummary named = line(1'234'567, {1'200, 600}, {hero(3, 700, 350), hero(1, 300, 150), hero(2, 100, 0),
                                                         hero(4, 100, 50)});
    // Starts with a non-ASCII letter: the expected initial "É" needs a whole character, not the
    // first byte, and upper-casing beyond ASCII.
    named.stats.name = "élise";
    named.rank_label = "Oracle IV";
    const std::vector<ComparisonColumn> columns = build_columns({empty, named}, catalog());
    ASSERT_EQ(columns.size(), 2u);

    const ComparisonColumn& none = columns[0];
    EXPECT_EQ(none.account_id, "77");
    EXPECT_EQ(none.name, "");
    EXPECT_EQ(none.initial, "");
    EXPECT_EQ(none.win_rate, "\u2014");
    EXPECT_EQ(none.kda, "\u2014");
    EXPECT_EQ(none.averages, "\u2014");
    // A count of zero is a real figure and is written out, while the ratios that would divide by
    // it show a dash.
    EXPECT_EQ(none.matches, "0");
    EXPECT_TRUE(none.favourite_heroes.empty());

    const ComparisonColumn& full = columns[1];
    EXPECT_EQ(full.account_id, "1234567");  // no grouping in an identifier
    EXPECT_EQ(full.initial, "É");
    EXPECT_EQ(full.rank, "Oracle IV");
    EXPECT_EQ(full.win_rate, percent("50", "0"));
    EXPECT_EQ(full.matches, "1" + std::string(view::number_format().group_separator) + "200");
    const std::string sep(view::number_format().decimal_separator);
    // From the ratios set in line(): 3/2 gives 1.5, 1/1 gives 1.0, and 1/4 = 0.25 gives 0.3, so a
    // half is rounded up, neither cut off nor rounded to even.
    EXPECT_EQ(full.averages, "1" + sep + "5 / 1" + sep + "0 / 0" + sep + "3");
    // The three most played, in the tallies' order; never flagged.
    ASSERT_EQ(full.favourite_heroes.size(), 3u);
    EXPECT_EQ(full.favourite_heroes[0], (HeroCellText{"Hero 3", percent("50", "0") + " · 700", 3, false}));
    EXPECT_EQ(full.favourite_heroes[2].hero_id, 2u);
    // No win in 100 matches is still a rate, 0.0, and not the dash kept for no matches at all.
    EXPECT_EQ(full.favourite_heroes[2].figures, percent("0", "0") + " · 100");
}

TEST(ComparisonColumns, KeepsTheSixHeroesMostPlayedTogetherWithTheirBestCell) {
    // Heroes 1 to 8 played by players 0 and 1; player 2 only plays 1 and 9.
    std::vector<PerHeroRow> first, second;
    // The first two players' matches add up to 20 + id, so hero 8 starts with 28 and hero 5 with
    // 25. The lines after the loop then change heroes 1, 3 and 4.
    for (std::uint32_t id = 1; id <= 8; ++id) {
        first.push_back(hero(id, 10 + id, 5));
        second.push_back(hero(id, 10, 9));
    }
    first[2] = hero(3, 12, 6);   // 2, 3 and 4 all sum 22: at the cut, the lowest id stays
    first[3] = hero(4, 12, 6);
    first[0] = hero(1, 9, 9);    // 9 matches: no candidate, however many wins
    second[0] = hero(1, 10, 6);  // the only candidate on hero 1 among the two
    // Hero 9 has 40 matches, more than any shared sum, so it would lead the list if a single
    // player were enough.
    const std::vector<PerHeroRow> third{hero(1, 10, 5), hero(9, 40, 40)};
    const std::vector<ComparisonColumn> columns =
        build_columns({line(1, {100, 50}, first), line(2, {80, 70}, second), line(3, {50, 45}, third)}, catalog());

    // The order is taken from the first column and then required of every column, since the cells
    // of one hero must line up across the players.
    std::vector<std::uint32_t> ids;
    for (const HeroCellText& cell : columns[0].heroes_in_common) ids.push_back(cell.hero_id);
    // Sums: 1→29 (three players), 8→28, 7→27, 6→26, 5→25, then 2, 3 and 4→22.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 8, 7, 6, 5, 2}));
    for (const ComparisonColumn& column : columns) {
        ASSERT_EQ(column.heroes_in_common.size(), 6u);
        for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(column.heroes_in_common[i].hero_id, ids[i]);
    }
    // Hero 1: player 1 (6 of 10) beats player 2 (5 of 10); player 0's 9 of 9 does not count.
    EXPECT_FALSE(columns[0].heroes_in_common[0].best);
    EXPECT_TRUE(columns[1].heroes_in_common[0].best);
    EXPECT_FALSE(columns[2].heroes_in_common[0].best);
    // Hero 8: 5 of 18 against 9 of 10; the third player has no record there.
    EXPECT_TRUE(columns[1].heroes_in_common[1].best);
    // A player without a record on a shared hero still gets a cell, with the name and empty
    // figures; leaving it out would shift the rows below.
    EXPECT_EQ(columns[2].heroes_in_common[1], (HeroCellText{"Hero 8", "", 8, false}));
    // Hero 9 is played by one player only: never in common.
    for (const HeroCellText& cell : columns[2].heroes_in_common) EXPECT_NE(cell.hero_id, 9u);
}

TEST(ComparisonColumns, EqualRatiosOnAHeroFlagNobody) {
    // 5 of 10 and 10 of 20 are the same ratio written with different numbers, so they must compare
    // equal. They tie above 1 of 9, and a shared lead flags nobody.
    const std::vector<ComparisonColumn> columns = build_columns(
        {line(1, {20, 10}, {hero(5, 10, 5)}), line(2, {20, 10}, {hero(5, 20, 10)}), line(3, {9, 1}, {hero(5, 9, 1)})},
        catalog());
    for (const ComparisonColumn& column : columns) {
        ASSERT_EQ(column.heroes_in_common.size(), 1u);
        EXPECT_FALSE(column.heroes_in_common[0].best);
    }
}

TEST(ComparisonCellText, NamesTheHeroAndWritesItsRecord) {
    const domain::CatalogData heroes = catalog();
    // A record with 0 matches shows a dash and the count, whereas no record at all, as in the next
    // check, leaves the figures empty. The flag is passed through as given.
    EXPECT_EQ(record_cell_text(heroes.heroes, 4, hero(4, 0, 0), true), (HeroCellText{"Hero 4", "\u2014 · 0", 4, true}));
    EXPECT_EQ(record_cell_text(heroes.heroes, 4, std::nullopt, false), (HeroCellText{"Hero 4", "", 4, false}));
    // Hero 42 is not in the catalog: the name stays empty instead of the call failing.
    EXPECT_EQ(record_cell_text(heroes.heroes, 42, hero(42, 3, 3), false).name, "");
    // In catalog() each id is its position plus one, which would hide a lookup by position. A
    // single hero with id 6 shows that the id itself is searched for, and id 7 finds nothing.
    const std::vector<domain::Hero> one{domain::Hero{6, "Solo", {}}};
    EXPECT_EQ(record_cell_text(one, 6, std::nullopt, false).name, "Solo");
    EXPECT_EQ(record_cell_text(one, 7, std::nullopt, false).name, "");
}

}  // namespace
}  // namespace zendrift::app::features::friends::comparing

/*
 * Follows per-hero totals from raw matches to the finished profile table.
 * per_hero_rows_from_matches sums the counted matches by hero, build_profile_hero_table joins
 * those rows with the catalogue, and profile_hero_table_view returns them in the order chosen by
 * the state's column and direction. profile_hero_row is also tested alone, because it holds the
 * formatting rules for missing deaths, missing matches and rounding ties.
 */
#include "core/view/per_hero.hpp"

#include <algorithm>

#include <gtest/gtest.h>

namespace zendrift::view {
namespace {

using domain::MatchKind;
using domain::Outcome;

domain::MatchSummary match(std::uint32_t hero, MatchKind kind, Outcome outcome, domain::Kda kda) {
    domain::MatchSummary m;
    m.hero_id = hero;
    m.kind = kind;
    m.outcome = outcome;
    m.kda = kda;
    return m;
}

PerHeroRow row(std::uint32_t hero, std::uint32_t matches, std::uint32_t wins, std::uint32_t kills = 0,
               std::uint32_t deaths = 0, std::uint32_t assists = 0) {
    // The parameters start with the hero, but the fields start with matches and wins, so the
    // arguments change places here.
    return PerHeroRow{matches, wins, hero, kills, deaths, assists};
}

TEST(PerHeroRowsFromMatches, CountsOnlyRankedAndStandardMatches) {
    const std::vector<domain::MatchSummary> others{
        match(1, MatchKind::StreetBrawl, Outcome::Win, {1, 1, 1}),
        match(1, MatchKind::PrivateLobby, Outcome::Win, {1, 1, 1}),
        match(2, MatchKind::Other, Outcome::Loss, {1, 1, 1}),
    };
    // Matches of other kinds leave no trace, not even a row of zeros, so the result equals that of
    // an empty list.
    EXPECT_EQ(per_hero_rows_from_matches(others), PerHeroSummary{});
    EXPECT_EQ(per_hero_rows_from_matches({}), PerHeroSummary{});

    const std::vector<domain::MatchSummary> matches{
        match(7, MatchKind::Ranked, Outcome::Win, {5, 0, 3}),
        match(3, MatchKind::Standard, Outcome::Loss, {1, 2, 3}),
        match(9, MatchKind::StreetBrawl, Outcome::Win, {50, 50, 50}),
        match(7, MatchKind::Standard, Outcome::Loss, {2, 2, 2}),
        match(3, MatchKind::Ranked, Outcome::Win, {4, 1, 0}),
        match(12, MatchKind::Ranked, Outcome::Win, {0, 0, 1}),
    };
    // Rows come in hero id order, followed by the totals over all rows. Hero 3 adds up 1 + 4
    // kills, 2 + 1 deaths and 3 + 0 assists; the totals are 5 matches, 3 wins and 12 / 5 / 9. The
    // street brawl with 50 of each is in none of them.
    const PerHeroSummary expected{
        {row(3, 2, 1, 5, 3, 3), row(7, 2, 1, 7, 2, 5), row(12, 1, 1, 0, 0, 1)}, 5, 3, 12, 5, 9};
    EXPECT_EQ(per_hero_rows_from_matches(matches), expected);
}

ProfileHeroTableState table_state(std::vector<PerHeroRow> rows, std::vector<domain::Hero> heroes,
                                  ProfileColumn column, bool descending) {
    auto catalog = std::make_shared<domain::CatalogData>();
    catalog->heroes = std::move(heroes);
    // Only the rows of the summary are filled and its totals keep their defaults, so tests using
    // this helper can check order and names but no overall figures.
    ProfileHeroTable table = build_profile_hero_table(PerHeroSummary{std::move(rows)}, std::move(catalog), {});
    return ProfileHeroTableState{std::move(table), column, descending};
}

std::vector<std::string> ids(const ProfileHeroTableView& view) {
    std::vector<std::string> out;
    for (const auto& r : view.rows) out.push_back(r.id);
    return out;
}

using Ids = std::vector<std::string>;

TEST(ProfileHeroTable, WritesNothingBeforeAPlayerViewArrived) {
    ProfileHeroTableState state;
    state.sort_column = ProfileColumn::Name;
    // Without a table the view is empty, and the column already chosen must survive until one
    // arrives.
    EXPECT_FALSE(profile_hero_table_view(state));
    EXPECT_EQ(state.sort_column, ProfileColumn::Name);
}

TEST(ProfileHeroTable, OrdersByTheChosenColumnWithTiesInDefaultOrder) {
    // Default order: 2, 4, 9, 1, 5 (matches descending, then hero id).
    const std::vector<PerHeroRow> rows{
        row(1, 10, 5, 10, 10, 10),  // win rate 0.5, KDA 2
        row(2, 20, 10, 40, 0, 0),   // win rate 0.5, KDA 40
        row(4, 20, 15, 30, 10, 10), // win rate 0.75, KDA 4
        row(5, 10, 5, 3, 1, 1),     // win rate 0.5, KDA 4
        row(9, 12, 3, 2, 1, 0),     // win rate 0.25, KDA 2
    };
    struct Case {
        ProfileColumn column;
        bool descending;
        Ids order;
    };
    // Ties keep the default order in both directions. Heroes 2, 1 and 5 all have win rate 0.5 and
    // appear as 2, 1, 5 whether descending or ascending, so ascending is not simply the reversed
    // list.
    const Case cases[] = {
        {ProfileColumn::Matches, true, {"2", "4", "9", "1", "5"}},
        {ProfileColumn::Matches, false, {"1", "5", "9", "2", "4"}},
        {ProfileColumn::WinRate, true, {"4", "2", "1", "5", "9"}},
        {ProfileColumn::WinRate, false, {"9", "2", "1", "5", "4"}},
        {ProfileColumn::Kda, true, {"2", "4", "5", "9", "1"}},
        {ProfileColumn::Kda, false, {"9", "1", "4", "5", "2"}},
    };
    for (const auto& c : cases) {
        // Shuffled input: the default order is restored before the orders are taken.
        std::vector<PerHeroRow> shuffled = rows;
        std::ranges::reverse(shuffled);
        ProfileHeroTableState state = table_state(shuffled, {}, c.column, c.descending);
        const auto view = profile_hero_table_view(state);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->sort_column, c.column);
        EXPECT_EQ(view->sort_descending, c.descending);
        EXPECT_EQ(ids(*view), c.order) << static_cast<int>(c.column) << (c.descending ? " descending" : " ascending");
    }
}

TEST(ProfileHeroTable, NameOrderFoldsNamesAndPutsUnknownHeroesFirst) {
    const std::vector<domain::Hero> heroes{{1, "Élan", {}}, {2, "elan", {}}, {3, "Abrams", {}}, {5, "Zed", {}}};
    // Default order: 8, 2, 1, 6, 5, 3; 8 and 6 are not in the catalogue.
    const std::vector<PerHeroRow> rows{row(1, 5, 1), row(2, 6, 1), row(3, 1, 1),
                                       row(5, 2, 1), row(6, 3, 1), row(8, 9, 1)};
    ProfileHeroTableState state = table_state(rows, heroes, ProfileColumn::Name, false);
    const auto up = profile_hero_table_view(state);
    ASSERT_TRUE(up);
    // Heroes 8 and 6 have empty names, which sort before the others, in default order. Élan and
    // elan fold to the same text, so 2 stays ahead of 1.
    EXPECT_EQ(ids(*up), (Ids{"8", "6", "3", "2", "1", "5"}));
    EXPECT_EQ(up->rows[0].name, "");

    state.sort_descending = true;
    const auto down = profile_hero_table_view(state);
    ASSERT_TRUE(down);
    // Descending by name is the exact mirror of ascending, ties included: 1 now precedes 2, and 6
    // precedes 8. The numeric columns instead keep ties in default order both ways.
    EXPECT_EQ(ids(*down), (Ids{"5", "1", "2", "3", "6", "8"}));

    // The open player-hero page finds its hero's finished row.
    const ProfileHeroRow* found = find_profile_hero_row(*state.hero_table, 2);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "elan");
    EXPECT_EQ(found->hero_id, 2u);
    // Hero 4 has no row, so the lookup gives null and a caller has to check for it.
    EXPECT_EQ(find_profile_hero_row(*state.hero_table, 4), nullptr);
}

TEST(ProfileHeroRow, FormatsTheCountsRatesAndAverages) {
    const std::vector<domain::Hero> heroes{{7, "Haze", {}}, {17, "Lash", {}}};
    const auto icon = images::Picture::from_rgba(1, 1, {9, 9, 9, 9});
    const IconMap icons{{7, *icon}};

    // No deaths count as one, so the KDA is (5 + 3) / 1 = 8,00, while the averages still show 0,0
    // deaths. The function takes no format argument, and the texts expected here are French.
    const ProfileHeroRow won = profile_hero_row(heroes, row(7, 1, 1, 5, 0, 3), icons);
    EXPECT_TRUE(won.icon);
    EXPECT_EQ(won.id, "7");
    EXPECT_EQ(won.name, "Haze");
    EXPECT_EQ(won.kda, "8,00");
    EXPECT_EQ(won.average_kda, "5,0 / 0,0 / 3,0");
    EXPECT_EQ(won.matches, "1");
    EXPECT_EQ(won.win_rate, "100,0\u00A0%");
    EXPECT_FLOAT_EQ(won.win_ratio, 1.0f);

    // 23 / 40 is a tie at two decimals; 3 / 20 at one.
    const ProfileHeroRow tie = profile_hero_row(heroes, row(17, 20, 7, 3, 40, 20), icons);
    EXPECT_FALSE(tie.icon);
    EXPECT_EQ(tie.id, "17");
    // (3 + 20) / 40 is exactly 0.575 and rounds up to 0,58. Going through a double would give
    // 0,57, so the counts must reach the formatter as a ratio.
    EXPECT_EQ(tie.kda, "0,58");
    EXPECT_EQ(tie.average_kda, "0,2 / 2,0 / 1,0");
    EXPECT_EQ(tie.win_rate, "35,0\u00A0%");

    // The minimum of one death applies to the totals, not to the averages: 6 / 1 is 6,00 even over
    // 2000 matches. Applied to averages it would give 6 / 2000, shown as 0,00.
    EXPECT_EQ(profile_hero_row(heroes, row(3, 2000, 1, 4, 1, 2), icons).kda, "6,00");
    EXPECT_EQ(profile_hero_row(heroes, row(3, 2000, 1, 4, 0, 2), icons).kda, "6,00");
    EXPECT_EQ(profile_hero_row(heroes, row(3, 2000, 1, 4, 0, 2), icons).matches, "2\u00A0000");
    EXPECT_EQ(profile_hero_row(heroes, row(3, 2000, 1), icons).name, "");
}

TEST(ProfileHeroRow, ShowsDashesForARowWithoutMatches) {
    const ProfileHeroRow empty = profile_hero_row({}, row(4, 0, 0), {});
    EXPECT_EQ(empty.average_kda, "\u2014");
    EXPECT_EQ(empty.win_rate, "\u2014");
    EXPECT_EQ(empty.matches, "0");
    // The text is a dash but the number is 0.5, so the ratio alone cannot tell an empty row from
    // one with half its matches won.
    EXPECT_FLOAT_EQ(empty.win_ratio, 0.5f);
}

}  // namespace
}  // namespace zendrift::view

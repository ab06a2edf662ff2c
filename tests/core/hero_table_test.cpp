/*
 * Checks the hero table: its order, its search filter and its cell texts. build_hero_table sorts
 * the rows inside the HeroList it is given, then copies those that match the query into the table,
 * so the list changes with each call. Names are compared without case or accents and settle ties
 * between equal keys. The header click and the capped count are tested separately from the table.
 */
#include "core/view/hero_table.hpp"

#include <algorithm>

#include <gtest/gtest.h>

namespace zendrift::view {
namespace {

// `matches` comes before `wins`. A rate left out is missing, whereas Ratio{0, 1} is a real rate of
// zero; the sorting tests rely on that difference.
HeroBoardRow hero(std::string name, std::uint32_t id, std::uint32_t matches, std::uint32_t wins,
                  std::optional<Ratio> pick = std::nullopt, std::optional<Ratio> ban = std::nullopt) {
    return HeroBoardRow{pick, ban, std::move(name), domain::Record{matches, wins}, id};
}

std::vector<std::string> names(const HeroTable& table) {
    std::vector<std::string> out;
    for (const auto& row : table.rows) out.push_back(row.name);
    return out;
}

std::vector<std::string> names(const std::vector<HeroBoardRow>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row.name);
    return out;
}

// Takes the rows by value because building sorts the list in place; the caller can then use the
// same rows for the next case.
HeroTable built(std::vector<HeroBoardRow> rows, HeroColumn column, bool descending, std::string query = {}) {
    HeroList list{std::move(rows), std::move(query), {}, column, descending};
    return build_hero_table(list);
}

using Names = std::vector<std::string>;

// Also fixes the defaults of a new HeroList: win rate, largest first.
TEST(HeroTable, EmptyListGivesAnEmptyTable) {
    HeroList list;
    const HeroTable table = build_hero_table(list);
    EXPECT_EQ(table.total, 0);
    EXPECT_TRUE(table.rows.empty());
    EXPECT_EQ(table.sort_column, HeroColumn::WinRate);
    EXPECT_TRUE(table.sort_descending);
}

// "Elan" and "élan" fold to the same text, so the names themselves decide, and "E" sorts before
// "é". The two Twins are wholly equal, which leaves their arrival order: 6 before 5.
TEST(HeroTable, NameOrderFoldsCaseAndAccentsThenComparesTheNames) {
    const std::vector<HeroBoardRow> rows{hero("élan", 1, 0, 0), hero("Bebop", 2, 0, 0), hero("Elan", 3, 0, 0),
                                         hero("abrams", 4, 0, 0), hero("Twin", 6, 0, 0), hero("Twin", 5, 0, 0)};
    const Names ascending{"abrams", "Bebop", "Elan", "élan", "Twin", "Twin"};
    const HeroTable up = built(rows, HeroColumn::Name, false);
    EXPECT_EQ(names(up), ascending);
    // Identical names keep the order they arrived in.
    EXPECT_EQ(up.rows[4].id, "6");

    // Descending is the exact mirror of ascending, so even the two identical names swap places;
    // the ids are compared because the names could not show it.
    const HeroTable down = built(rows, HeroColumn::Name, true);
    std::vector<HeroListRow> reversed = up.rows;
    std::ranges::reverse(reversed);
    ASSERT_EQ(down.rows.size(), reversed.size());
    for (std::size_t i = 0; i < reversed.size(); ++i) EXPECT_EQ(down.rows[i].id, reversed[i].id) << i;
}

// Zero matches mean no win rate, so Haze and Seven stay last in both directions. A pick rate of
// 0/1 or a ban rate of 0/5 is a value and takes part in the sort. So does a match count of 0,
// where the tie between Haze and Seven keeps name order both ways.
TEST(HeroTable, RowsWithoutAKeyComeLastInNameOrderInBothDirections) {
    const std::vector<HeroBoardRow> rows{
        hero("Seven", 1, 0, 0, Ratio{0, 1}), hero("Abrams", 2, 10, 6, std::nullopt, Ratio{1, 10}),
        hero("Mo", 3, 4, 3, Ratio{12, 100}), hero("Haze", 4, 0, 0, Ratio{30, 100}, Ratio{0, 5}),
        hero("Dynamo", 5, 8, 2, std::nullopt, Ratio{3, 10})};
    struct Case {
        HeroColumn column;
        bool descending;
        Names order;
    };
    const Case cases[] = {
        {HeroColumn::WinRate, true, {"Mo", "Abrams", "Dynamo", "Haze", "Seven"}},
        {HeroColumn::WinRate, false, {"Dynamo", "Abrams", "Mo", "Haze", "Seven"}},
        {HeroColumn::PickRate, true, {"Haze", "Mo", "Seven", "Abrams", "Dynamo"}},
        {HeroColumn::PickRate, false, {"Seven", "Mo", "Haze", "Abrams", "Dynamo"}},
        {HeroColumn::BanRate, true, {"Dynamo", "Abrams", "Haze", "Mo", "Seven"}},
        {HeroColumn::BanRate, false, {"Haze", "Abrams", "Dynamo", "Mo", "Seven"}},
        {HeroColumn::Matches, true, {"Abrams", "Dynamo", "Mo", "Haze", "Seven"}},
        {HeroColumn::Matches, false, {"Haze", "Seven", "Mo", "Dynamo", "Abrams"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names(built(rows, c.column, c.descending)), c.order)
            << static_cast<int>(c.column) << (c.descending ? " descending" : " ascending");
    }
}

// Only the key is reversed, not the tie-break: with equal win rates Bebop comes before Warden in
// both directions, and "écho" sorts as if it began with a plain e.
TEST(HeroTable, EqualKeysKeepTheFoldedNameOrder) {
    const std::vector<HeroBoardRow> rows{hero("Warden", 1, 20, 10), hero("écho", 2, 20, 5), hero("Bebop", 3, 20, 10)};
    EXPECT_EQ(names(built(rows, HeroColumn::Matches, true)), (Names{"Bebop", "écho", "Warden"}));
    EXPECT_EQ(names(built(rows, HeroColumn::WinRate, true)), (Names{"Bebop", "Warden", "écho"}));
    EXPECT_EQ(names(built(rows, HeroColumn::WinRate, false)), (Names{"écho", "Bebop", "Warden"}));
}

// The query is trimmed and folded to "el", which is found inside "Pélican" and at the start of
// "Élan". The list keeps all three rows in their new order, and `total` counts them before
// filtering.
TEST(HeroTable, StoresTheOrderAndFiltersOnlyTheShownRows) {
    HeroList list{{hero("Pélican", 1, 10, 9), hero("Abrams", 2, 10, 1), hero("Élan", 3, 10, 5)},
                  "  ÉL ",
                  {},
                  HeroColumn::WinRate,
                  true};
    const HeroTable table = build_hero_table(list);
    EXPECT_EQ(names(list.rows), (Names{"Pélican", "Élan", "Abrams"}));
    EXPECT_EQ(table.total, 3);
    EXPECT_EQ(names(table), (Names{"Pélican", "Élan"}));

    // A query of spaces alone is empty after trimming and filters nothing.
    list.query = "   ";
    EXPECT_EQ(names(build_hero_table(list)), (Names{"Pélican", "Élan", "Abrams"}));
}

// 3/80 is 3.75 %, shown with one decimal as "3,8", while the numeric ratio keeps the exact 0.0375.
// The icon in the row shares its pixels with the one passed in, so no image data is copied.
TEST(HeroTableRow, FormatsEveryCell) {
    const auto icon = images::Picture::from_rgba(1, 1, {1, 2, 3, 4});
    ASSERT_TRUE(icon);
    const HeroListRow row = hero_table_row(hero("Vindicta", 7, 1234, 617, Ratio{3, 80}, Ratio{1, 8}), &*icon);
    ASSERT_TRUE(row.icon);
    EXPECT_TRUE(row.icon->shares_pixels_with(*icon));
    EXPECT_EQ(row.id, "7");
    EXPECT_EQ(row.name, "Vindicta");
    EXPECT_EQ(row.win_rate, "50,0\u00A0%");
    EXPECT_EQ(row.pick_rate, "3,8\u00A0%");
    EXPECT_EQ(row.ban_rate, "12,5\u00A0%");
    EXPECT_EQ(row.matches, "1\u00A0234");
    EXPECT_FLOAT_EQ(row.win_ratio, 0.5f);
    EXPECT_FLOAT_EQ(row.pick_ratio, 0.0375f);
}

// A null icon pointer leaves the cell empty. Without a value the win ratio takes the middle, 0.5,
// but the pick ratio takes 0; the match count is still written as "0".
TEST(HeroTableRow, ShowsADashForMissingValuesAndKeepsTheOtherCells) {
    const HeroListRow row = hero_table_row(hero("Paradox", 12345, 0, 0), nullptr);
    EXPECT_FALSE(row.icon);
    EXPECT_EQ(row.id, "12345");
    EXPECT_EQ(row.win_rate, "\u2014");
    EXPECT_EQ(row.pick_rate, "\u2014");
    EXPECT_EQ(row.ban_rate, "\u2014");
    EXPECT_EQ(row.matches, "0");
    EXPECT_FLOAT_EQ(row.win_ratio, 0.5f);
    EXPECT_FLOAT_EQ(row.pick_ratio, 0.0f);
}

TEST(HeroTable, TakesEachHeroIconFromTheMap) {
    // Two pixels by one at four bytes each make the 8 bytes; the width of 2 is what identifies the
    // picture below.
    const auto icon = images::Picture::from_rgba(2, 1, std::vector<std::uint8_t>(8, 255));
    // The map is keyed by hero id, not by row position. Hero 2 has the icon and moves to the first
    // row when sorted by name, so a lookup by index would give it to the wrong hero.
    HeroList list{{hero("Bebop", 1, 5, 1), hero("Abrams", 2, 5, 2)}, {}, {{2, *icon}}, HeroColumn::Name, false};
    const HeroTable table = build_hero_table(list);
    ASSERT_EQ(table.rows.size(), 2u);
    ASSERT_TRUE(table.rows[0].icon);
    EXPECT_EQ(table.rows[0].icon->width(), 2u);
    EXPECT_FALSE(table.rows[1].icon);
    EXPECT_EQ(table.rows[1].win_rate, "20,0\u00A0%");
}

// A click on the selected column reverses it. A newly chosen column starts descending, except the
// name, which starts ascending.
TEST(SortHeaderClick, FlipsTheSelectedColumnAndStartsOthersLargestFirst) {
    struct Case {
        HeroColumn column;
        bool descending;
        HeroColumn clicked;
        HeroColumn new_column;
        bool new_descending;
    };
    const Case cases[] = {
        {HeroColumn::WinRate, true, HeroColumn::WinRate, HeroColumn::WinRate, false},
        {HeroColumn::WinRate, false, HeroColumn::WinRate, HeroColumn::WinRate, true},
        {HeroColumn::WinRate, true, HeroColumn::Name, HeroColumn::Name, false},
        {HeroColumn::Name, false, HeroColumn::Name, HeroColumn::Name, true},
        {HeroColumn::Name, false, HeroColumn::Matches, HeroColumn::Matches, true},
        {HeroColumn::PickRate, false, HeroColumn::BanRate, HeroColumn::BanRate, true},
    };
    for (const auto& c : cases) {
        HeroColumn column = c.column;
        bool descending = c.descending;
        // Both the column and the direction are changed in place, so the case's values are copied
        // first and remain available for the failure message.
        click_sort_column(column, descending, c.clicked);
        EXPECT_EQ(column, c.new_column);
        EXPECT_EQ(descending, c.new_descending) << static_cast<int>(c.column) << " -> " << static_cast<int>(c.clicked);
    }
}

// The limit is 2^31 - 1 = 2147483647. That value passes unchanged, and one more is held at the
// limit instead of wrapping to a negative number.
TEST(CappedCount, StopsAtTheLargestInterfaceInt) {
    EXPECT_EQ(capped_count(0), 0);
    EXPECT_EQ(capped_count(60), 60);
    EXPECT_EQ(capped_count(2147483647u), 2147483647);
    EXPECT_EQ(capped_count(2147483648u), 2147483647);
    EXPECT_EQ(capped_count(SIZE_MAX), 2147483647);
}

}  // namespace
}  // namespace zendrift::view

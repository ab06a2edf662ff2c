// One player's profile built from one snapshot: which matches count, the
// recent form, the twelve months across a year end, ages, durations and KDA
// texts, and a player with nothing counted.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/view/player_view.hpp"
#include "core/view/view_images.hpp"
#include "core/view/number_format.hpp"

namespace zendrift::view {
namespace {

using domain::Kda;
using domain::MatchKind;
using domain::MatchSummary;
using domain::Outcome;

// These constants are Unix times in seconds at midnight UTC, so taking one second off the first
// day of a month lands in the month before.
constexpr std::int64_t JAN_15_2024 = 1'705'276'800;
constexpr std::int64_t JAN_1_2024 = 1'704'067'200;
constexpr std::int64_t FEB_1_2023 = 1'675'209'600;
constexpr std::int64_t FEB_29_2024 = 1'709'164'800;
constexpr std::int64_t MAR_1_2024 = 1'709'251'200;

// All matches share the id 1. The history must therefore list matches without merging equal ids,
// as the test with 61 rows relies on.
MatchSummary match(MatchKind kind, Outcome outcome, std::int64_t started_at, std::uint32_t hero = 7, Kda kda = {1, 1, 1}) {
    MatchSummary summary;
    summary.match_id = 1;
    summary.hero_id = hero;
    summary.kind = kind;
    summary.outcome = outcome;
    summary.kda = kda;
    summary.started_at = started_at;
    return summary;
}

// "7,00" or "7.00", as the process format writes it.
std::string decimal(std::string_view whole, std::string_view fraction) {
    // The separator is read from the process format, so the expected texts follow whichever
    // language is set when the tests run.
    return std::string(whole) + std::string(number_format().decimal_separator) + std::string(fraction);
}

TEST(PlayerViewTest, KdaCountsNoDeathAsOne) {
    const struct {
        Kda kda;
        std::string text;
    } cases[] = {
        {{3, 0, 4}, decimal("7", "00")},
        {{10, 4, 5}, decimal("3", "75")},
        {{2, 3, 0}, decimal("0", "67")},
        {{0, 0, 0}, decimal("0", "00")},
        {{1, 8, 0}, decimal("0", "13")},  // 0.125, half away from zero on the exact value
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kda_text(c.kda), c.text) << c.kda.kills << "/" << c.kda.deaths << "/" << c.kda.assists;
    }
}

TEST(PlayerViewTest, MonthsOfUnixTimesIncludingBefore1970) {
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    const struct {
        std::int64_t at;
        YearMonth month;
    } cases[] = {
        {0, {1970, 1}},          {-1, {1969, 12}},     {JAN_1_2024 - 1, {2023, 12}}, {JAN_1_2024, {2024, 1}},
        {FEB_29_2024, {2024, 2}}, {MAR_1_2024 - 1, {2024, 2}}, {MAR_1_2024, {2024, 3}}, {951'782'400, {2000, 2}},
        // 1900 and 2100 have no 29 February; year 0 comes before year 1.
        {-2'203'891'201, {1900, 2}}, {-2'203'891'200, {1900, 3}}, {4'107'542'400, {2100, 3}},
        {-62'135'596'800, {1, 1}},   {-62'135'596'801, {0, 12}},  {-12'219'292'800, {1582, 10}},
        {253'402'300'799, {9999, 12}}, {253'402'300'800, {10000, 1}},
        // Far beyond the years a calendar date holds, and the ends of the range.
        {1'011'686'400'000, {34029, 1}}, {-1'011'686'400'000, {-30090, 12}}, {-1'000'000'000'000, {-29719, 4}},
        {most, {std::numeric_limits<std::int32_t>::max(), 12}}, {least, {std::numeric_limits<std::int32_t>::min(), 1}},
    };
    // The time is printed on failure because many cases sit one second either side of a month's
    // start.
    for (const auto& c : cases) EXPECT_EQ(month_of(c.at), c.month) << c.at;
}

TEST(PlayerViewTest, TwelveMonthsEndingNowAcrossTheYearEnd) {
    const std::vector<MatchSummary> matches{
        match(MatchKind::Ranked, Outcome::Win, JAN_1_2024 - 1),   // 31 December
        match(MatchKind::Standard, Outcome::Loss, JAN_1_2024 - 60),
        match(MatchKind::Ranked, Outcome::Win, JAN_15_2024 - 10),  // this month
        match(MatchKind::StreetBrawl, Outcome::Win, JAN_1_2024 - 5),  // not counted
        match(MatchKind::Ranked, Outcome::Win, FEB_1_2023),        // the oldest month
        match(MatchKind::Ranked, Outcome::Win, FEB_1_2023 - 1),    // January 2023: outside
    };
    // The second argument stands for the current time; its month becomes the last of the twelve,
    // so the first is February 2023.
    const std::array<MonthTally, 12> months = activity(matches, JAN_15_2024);
    EXPECT_EQ(months.front(), (MonthTally{2023, 2, 1, 1}));
    // December holds the ranked win and the standard loss. The street brawl, five seconds before
    // the year ends, is left out.
    EXPECT_EQ(months[10], (MonthTally{2023, 12, 2, 1}));
    EXPECT_EQ(months.back(), (MonthTally{2024, 1, 1, 1}));
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < months.size(); ++i) {
        // The twelve months begin with February, so index 10 gives 11 % 12 + 1 = 12 and index 11
        // wraps to 12 % 12 + 1 = 1.
        const std::uint8_t expected_month = static_cast<std::uint8_t>((1 + i) % 12 + 1);  // 2, 3, … 12, 1
        EXPECT_EQ(months[i].month, expected_month) << i;
        total += months[i].matches;
    }
    // One match in February, two in December and one in January. The match of January 2023 must
    // not be added to January 2024, which a tally by month number alone would do.
    EXPECT_EQ(total, 4u);
}

TEST(PlayerViewTest, OnlyRankedAndStandardCountWhileTheHistoryListsEveryKind) {
    std::vector<MatchSummary> matches;
    // Each round adds one counted match and one private lobby match. Every third counted one is a
    // win, which makes 10 wins and 20 losses, while the lobby wins would show up at once if they
    // were counted.
    for (int i = 0; i < 30; ++i) {
        matches.push_back(match(i % 2 == 0 ? MatchKind::Ranked : MatchKind::Standard,
                                i % 3 == 0 ? Outcome::Win : Outcome::Loss, JAN_15_2024 - 100, 7, {3, 0, 4}));
        matches.push_back(match(MatchKind::PrivateLobby, Outcome::Win, JAN_15_2024 - 100, 9));
    }
    // Inserted at the front, this match becomes history row 0, the first counted match row 1 and
    // the first lobby match row 2. Hero 11 is left out of the catalogue.
    matches.insert(matches.begin(), match(MatchKind::Other, Outcome::Win, JAN_15_2024, 11));
    domain::PlayerSnapshot snapshot;
    snapshot.profile.account_id = 42;
    snapshot.matches = matches;
    auto catalog = std::make_shared<domain::CatalogData>();
    catalog->heroes = {domain::Hero{7, "Haze", std::nullopt}, domain::Hero{9, "Wraith", std::nullopt}};

    // The flag comes back as is_favourite, and the time passed last decides which twelve months
    // are shown.
    const PlayerView built = build_player_view(snapshot, catalog, {}, true, JAN_15_2024);
    // The first 24 counted matches, in snapshot order: wins at every third.
    ASSERT_EQ(built.recent_form.size(), recent_form_length);
    for (std::size_t i = 0; i < built.recent_form.size(); ++i) EXPECT_EQ(built.recent_form[i].won, i % 3 == 0) << i;
    EXPECT_EQ(built.matches_text, "30");
    EXPECT_EQ(built.wins_text, "10");
    EXPECT_EQ(built.losses_text, "20");
    EXPECT_FLOAT_EQ(built.win_rate, 1.0f / 3.0f);
    EXPECT_EQ(built.kda_text, decimal("210", "00"));  // (90 + 120) / max(0, 1)
    // Heroes 9 and 11 occur only in kinds that do not count, so hero 7 is the only one played and
    // has the only table row.
    EXPECT_EQ(built.heroes_played_text, "1");
    ASSERT_EQ(built.hero_table.rows.size(), 1u);
    EXPECT_EQ(built.hero_table.rows[0].hero_id, 7u);
    EXPECT_EQ(built.hero_table.rows[0].name, "Haze");
    // All 30 counted matches were played 100 seconds before the given time, so they fall in the
    // last month and the earlier ones stay empty.
    EXPECT_EQ(built.activity.back().matches, 30u);
    EXPECT_EQ(built.activity_months.back().matches_text, "30");
    // The only month with matches reaches full height; an empty month has a dash for its win rate,
    // not 0 %.
    EXPECT_FLOAT_EQ(built.activity_months.back().height, 1.0f);
    EXPECT_FALSE(built.activity_months.front().has_matches);
    EXPECT_EQ(built.activity_months.front().win_rate_text, "\u2014");
    // Every match is in the history, unknown heroes with an empty name.
    ASSERT_EQ(built.matches.rows.size(), 61u);
    EXPECT_EQ(built.matches.total_count_text, "61");
    EXPECT_EQ(built.matches.rows[0].hero_name, "");
    // The row carries the match kind as a plain number, the same value a queue filter is compared
    // with.
    EXPECT_EQ(built.matches.rows[0].queue, static_cast<std::int32_t>(MatchKind::Other));
    EXPECT_EQ(built.matches.rows[1].hero_name, "Haze");
    EXPECT_EQ(built.matches.rows[1].kda_line, "3 / 0 / 4");
    EXPECT_EQ(built.matches.rows[1].kda_text, decimal("7", "00"));
    EXPECT_EQ(built.matches.rows[2].hero_name, "Wraith");
    EXPECT_EQ(built.matches.rows[2].queue, static_cast<std::int32_t>(MatchKind::PrivateLobby));
    // The filter bar picks from the same rows.
    const ShownMatches wraith = shown_matches(built.matches, HistoryFilter{"wraith", all_queues, all_results});
    // Lower-case "wraith" finds the 30 lobby matches, so the filter works on the full history and
    // not on the counted matches.
    EXPECT_EQ(wraith.count, 30);
    EXPECT_EQ(wraith.count_text, "30");
    // The rows must not be empty before front() is read. Their number is not compared with the
    // count, so a shorter list would also pass.
    ASSERT_FALSE(wraith.rows.empty());
    EXPECT_EQ(wraith.rows.front().hero_name, "Wraith");
    EXPECT_TRUE(built.is_favourite);
}

TEST(PlayerViewTest, APlayerWithNothingCountedShowsDashes) {
    // An empty history and one with only uncounted kinds must give the same profile, apart from
    // the number of history rows.
    const std::vector<std::vector<MatchSummary>> histories{
        {},
        {match(MatchKind::StreetBrawl, Outcome::Win, JAN_15_2024), match(MatchKind::PrivateLobby, Outcome::Win, 0),
         match(MatchKind::Other, Outcome::Loss, JAN_15_2024)},
    };
    for (const auto& history : histories) {
        domain::PlayerSnapshot snapshot;
        snapshot.matches = history;
        const PlayerView built = build_player_view(snapshot, std::make_shared<domain::CatalogData>(), {}, false, JAN_15_2024);
        EXPECT_TRUE(built.recent_form.empty());
        EXPECT_EQ(built.matches_text, "0");
        EXPECT_EQ(built.wins_text, "0");
        EXPECT_EQ(built.losses_text, "0");
        EXPECT_EQ(built.win_rate_text, "\u2014");
        // A dash here, although kda_text gives 0.00 for a single match with 0 / 0 / 0: the profile
        // separates having no counted matches from a KDA of zero.
        EXPECT_EQ(built.kda_text, "\u2014");
        EXPECT_EQ(built.average_kda_text, "\u2014");
        EXPECT_EQ(built.heroes_played_text, "0");
        // The number behind the dash is 0, so a reader of win_rate needs the text or the match
        // count to tell this from losing every match.
        EXPECT_EQ(built.win_rate, 0.0f);
        EXPECT_TRUE(built.hero_table.rows.empty());
        for (const MonthTally& month : built.activity) EXPECT_EQ(month.matches, 0u);
        for (const ActivityMonth& month : built.activity_months) EXPECT_EQ(month.height, 0.0f);
        // The history still lists the uncounted matches, so 0 and 3 rows are expected.
        EXPECT_EQ(built.matches.rows.size(), history.size());
    }
}

TEST(PlayerViewTest, AnIconSharedByTwoHeroesGoesToTheFirst) {
    const std::vector<domain::Hero> heroes{domain::Hero{3, "A", "http://127.0.0.1/a.png"},
                                           domain::Hero{5, "B", "http://127.0.0.1/a.png"},
                                           domain::Hero{8, "C", "http://127.0.0.1/c.png"},
                                           domain::Hero{9, "D", std::nullopt}};
    const images::Picture pixel = *images::Picture::from_rgba(1, 1, {1, 2, 3, 4});
    // Heroes 3 and 5 name the same picture. Hero 8 names one that is not loaded and hero 9 names
    // none, so neither of them may get an entry.
    const images::PictureMap loaded{{"http://127.0.0.1/a.png", pixel}};
    const IconMap icons = icons_by_hero(heroes, loaded);
    // A picture is given out once, to the first hero in list order, so hero 5 has no entry even
    // though its picture is loaded.
    ASSERT_EQ(icons.size(), 1u);
    // The map's picture uses the same pixels as the loaded one, so building the map does not
    // duplicate image data.
    EXPECT_TRUE(icons.at(3).shares_pixels_with(pixel));
}

}  // namespace
}  // namespace zendrift::view

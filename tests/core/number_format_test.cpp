/*
 * Pins down the exact text of counts, decimals, percentages and KDA triples in French and English,
 * and how the language is chosen. Decimals come in two forms: a double is scaled and then rounded,
 * while a Ratio of two counts is rounded exactly, so the same value can end in a different last
 * digit. Percentages and KDA texts show the same rounding. NumberFormatCell holds the chosen
 * format and accepts one setting.
 */
#include "core/view/number_format.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace zendrift::view {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(FormatCount, GroupsDigitsByThreeFromTheRight) {
    struct Case {
        std::uint32_t count;
        std::string_view french;
        std::string_view english;
    };
    // French groups are split by a no-break space, which keeps a number on one line. The last case
    // is the largest 32-bit count and needs three separators.
    const Case cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1000, "1\u00A0000", "1,000"},
        {65536, "65\u00A0536", "65,536"},
        {100000, "100\u00A0000", "100,000"},
        {1234567, "1\u00A0234\u00A0567", "1,234,567"},
        {4294967295u, "4\u00A0294\u00A0967\u00A0295", "4,294,967,295"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_count(c.count, french_format), c.french) << c.count;
        EXPECT_EQ(format_count(c.count, english_format), c.english) << c.count;
    }
}

TEST(FormatDecimal, RoundsTheScaledDoubleHalfAwayFromZero) {
    struct Case {
        double value;
        std::uint8_t decimals;
        std::string_view text;
    };
    const Case cases[] = {
        {2.25, 1, "2,3"},
        {-2.25, 1, "-2,3"},
        {12.0, 1, "12,0"},
        {0.5, 0, "1"},
        {2.5, 0, "3"},
        {-0.5, 0, "-1"},
        {2.0625, 3, "2,063"},
        // These doubles lie just below the half, but times 10^d they round to it.
        {0.35, 1, "0,4"},
        {0.15, 1, "0,2"},
        {1.45, 1, "1,5"},
        {2.675, 2, "2,68"},
        {-0.35, 1, "-0,4"},
        // Here even the product stays below the half.
        {0.575, 2, "0,57"},
        {1.005, 2, "1,00"},
        {9.96, 1, "10,0"},
        {999.96, 1, "1000,0"},
        {7.25, 2, "7,25"},
        {1e20, 1, "100000000000000000000,0"},
        {5e-324, 2, "0,00"},
        // Rounded to zero, the sign would only say that the value was negative.
        {-0.04, 1, "0,0"},
        {-0.0, 1, "0,0"},
    };
    // Thousands are not grouped here, so 999.96 becomes 1000,0; with zero decimals the separator
    // is left out too.
    for (const auto& c : cases) EXPECT_EQ(format_decimal(c.value, c.decimals, ","), c.text) << c.value;
    EXPECT_EQ(format_decimal(0.35, 1, "."), "0.4");
}

TEST(FormatDecimal, WritesNonFiniteValuesWithoutDecimals) {
    EXPECT_EQ(format_decimal(nan, 2, ","), "NaN");
    // The sign of a NaN is dropped, while that of an infinity is kept.
    EXPECT_EQ(format_decimal(-nan, 2, ","), "NaN");
    EXPECT_EQ(format_decimal(inf, 1, ","), "inf");
    EXPECT_EQ(format_decimal(-inf, 1, ","), "-inf");
}

TEST(FormatDecimal, RoundsExactRatiosOfCountsWithoutADoubleInBetween) {
    struct Case {
        Ratio value;
        std::uint8_t decimals;
        std::string_view text;
    };
    // 23/40 is exactly 0.575, a tie that goes up to 0.58, whereas the double 0.575 gives 0,57. The
    // largest 64-bit numerator has to work as well, although ten times that value no longer fits
    // in 64 bits. A zero denominator gives NaN for 0/0 and inf for 5/0.
    const Case cases[] = {
        {{23, 40}, 2, "0.58"},
        {{3, 20}, 1, "0.2"},
        {{8, 1}, 2, "8.00"},
        {{1, 3}, 2, "0.33"},
        {{2, 3}, 2, "0.67"},
        {{0, 7}, 1, "0.0"},
        {{199, 2}, 0, "100"},
        {{std::numeric_limits<std::uint64_t>::max(), 3}, 1, "6148914691236517205.0"},
        {{1, std::numeric_limits<std::uint64_t>::max()}, 2, "0.00"},
        {{0, 0}, 2, "NaN"},
        {{5, 0}, 2, "inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_decimal(c.value, c.decimals, "."), c.text) << c.value.numerator << "/" << c.value.denominator;
}

TEST(FormatPercent, WritesOneDecimalAndTheLanguageSuffix) {
    struct Case {
        double ratio;
        std::string_view french;
        std::string_view english;
    };
    // The suffix differs by language, with a no-break space before the French sign, and stays even
    // after NaN. 0.99999 may round up to 100.0%.
    const Case cases[] = {
        {0.125, "12,5\u00A0%", "12.5%"},
        {0.0, "0,0\u00A0%", "0.0%"},
        {1.0, "100,0\u00A0%", "100.0%"},
        {0.99999, "100,0\u00A0%", "100.0%"},
        // 0.0375 as a double is a little under the tie 3.75 %, but times 100 it is the tie.
        {0.0375, "3,8\u00A0%", "3.8%"},
        {nan, "NaN\u00A0%", "NaN%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_percent(c.ratio, french_format), c.french) << c.ratio;
        EXPECT_EQ(format_percent(c.ratio, english_format), c.english) << c.ratio;
    }
    // 3/80 is exactly the tie 3.75 %, so it rounds up to the same text as the double 0.0375.
    EXPECT_EQ(format_percent(Ratio{3, 80}, french_format), "3,8\u00A0%");
    EXPECT_EQ(format_percent(Ratio{3, 5}, english_format), "60.0%");
    EXPECT_EQ(format_percent(Ratio{2, 3}, english_format), "66.7%");
    EXPECT_EQ(format_percent(Ratio{4294967295u, 4294967295u}, english_format), "100.0%");
}

TEST(FormatKda, JoinsThreeAveragesOrShowsADash) {
    // Each average is rounded on its own: 7.25 gives 7.3 and 10.04 gives 10.0.
    const KdaAverages averages{7.25, 3.0, 10.04};
    EXPECT_EQ(format_kda(std::optional(averages), english_format), "7.3 / 3.0 / 10.0");
    EXPECT_EQ(format_kda(std::optional(averages), french_format), "7,3 / 3,0 / 10,0");
    EXPECT_EQ(format_kda(std::optional<KdaAverages>{}, french_format), "\u2014");
    EXPECT_EQ(format_kda(std::optional<KdaRatios>{}, english_format), "\u2014");

    // 3/20 is 0.15 and 23/20 is 1.15, both ties at one decimal, so they round up to 0,2 and 1,2.
    const KdaRatios ratios{Ratio{3, 20}, Ratio{0, 20}, Ratio{23, 20}};
    EXPECT_EQ(format_kda(std::optional(ratios), french_format), "0,2 / 0,0 / 1,2");
}

TEST(NumberFormatCell, ReadsAsFrenchUntilSetAndKeepsItsFirstValue) {
    NumberFormatCell cell;
    EXPECT_EQ(cell.get(), french_format);
    EXPECT_TRUE(cell.set_from_language("en"));
    EXPECT_EQ(cell.get(), english_format);
    // The first setting wins: a later one returns false and leaves the format as it was, so texts
    // cannot change language midway.
    EXPECT_FALSE(cell.set_from_language("fr"));
    EXPECT_EQ(cell.get(), english_format);
}

TEST(NumberFormatCell, SelectsEnglishOnlyForEn) {
    const std::optional<std::string_view> french_languages[] = {std::nullopt, "fr", "EN", "en-GB", ""};
    for (const auto& language : french_languages) {
        // Each language needs a fresh cell, since a used one would refuse it. The comparison is
        // exact, so "EN" and "en-GB" give French, and a missing language still counts as a
        // successful setting.
        NumberFormatCell cell;
        EXPECT_TRUE(cell.set_from_language(language));
        EXPECT_EQ(cell.get(), french_format) << language.value_or("(none)");
    }
}

}  // namespace
}  // namespace zendrift::view

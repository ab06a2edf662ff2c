/*
 * Pins the text of a match length and the unit and count of an age, mostly at the values on either
 * side of a change of form. Both tests walk a table and print the inputs when a case fails.
 */
#include "core/view/time_texts.hpp"

#include <limits>

#include <gtest/gtest.h>

namespace zendrift::view {
namespace {

TEST(DurationText, MinutesAndSecondsBelowAnHourThenHours) {
    struct Case {
        std::uint32_t seconds;
        std::string_view text;
    };
    // Minutes are padded only once hours are shown, and hours neither wrap at 24 nor have a fixed
    // width. The largest input gives 1193046 hours with 1695 seconds left over, which is 28:15.
    const Case cases[] = {
        {0, "0:00"},
        {9, "0:09"},
        {65, "1:05"},
        {600, "10:00"},
        {3599, "59:59"},
        {3600, "1:00:00"},
        {3661, "1:01:01"},
        {86'399, "23:59:59"},
        {360'000, "100:00:00"},
        {4'294'967'295u, "1193046:28:15"},
    };
    for (const Case& c : cases) EXPECT_EQ(duration_text(c.seconds), c.text) << c.seconds;
}

TEST(RelativeAge, UnitByAgeWithWholeDivisionsAndACappedCount) {
    constexpr std::int64_t now = 1'750'000'000;
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t now;
        std::int64_t then;
        RelativeAge age;
    };
    // Units change at 60 seconds, an hour, a day, 30 days and 365 days. As twelve 30-day months
    // make only 360 days, 31'535'999 seconds still count as 12 of unit 4.
    const Case cases[] = {
        {now, now, {0, 0}},
        {now, now - 59, {0, 0}},
        {now, now - 60, {1, 1}},
        {now, now - 3599, {1, 59}},
        {now, now - 3600, {2, 1}},
        {now, now - 86'399, {2, 23}},
        {now, now - 86'400, {3, 1}},
        {now, now - 2'591'999, {3, 29}},
        {now, now - 2'592'000, {4, 1}},
        {now, now - 31'535'999, {4, 12}},
        {now, now - 31'536'000, {5, 1}},
        {now, now - 10 * 31'536'000 - 5, {5, 10}},
        // The future is now.
        {now, now + 1, {0, 0}},
        {now, max, {0, 0}},
        // A clock before 1970 reads 0; the widest gap neither wraps nor overflows.
        {0, -3600, {2, 1}},
        {max, min, {5, std::numeric_limits<std::int32_t>::max()}},
    };
    for (const Case& c : cases) {
        const RelativeAge age = relative_age(c.now, c.then);
        EXPECT_EQ(age.unit, c.age.unit) << c.now << " - " << c.then;
        EXPECT_EQ(age.count, c.age.count) << c.now << " - " << c.then;
    }
}

}  // namespace
}  // namespace zendrift::view

/*
 * Pins down which texts updates::parse_version accepts, what its error keeps of a refused one, and
 * how Version values compare.
 */
#include "infra/version.hpp"

#include <gtest/gtest.h>

namespace zendrift {
namespace {

TEST(ParseVersion, ReadsThreeNumbersWithAnOptionalLowerCaseV) {
    struct Case {
        std::string_view input;
        Version version;
    };
    // Surrounding white space, the no-break space included, is dropped, and leading zeros stay
    // decimal. 4294967295 is the largest 32-bit unsigned value.
    const Case cases[] = {
        {"0.4.0", {0, 4, 0}},
        {"v0.4.0", {0, 4, 0}},
        {"  0.4.0 ", {0, 4, 0}},
        {"\u00A0v0.4.0\t\n", {0, 4, 0}},
        {"01.002.3", {1, 2, 3}},
        {"4294967295.0.4294967295", {4294967295u, 0, 4294967295u}},
    };
    for (const auto& c : cases) {
        const auto parsed = updates::parse_version(c.input);
        // ASSERT, as the next line dereferences the result.
        ASSERT_TRUE(parsed.has_value()) << c.input;
        EXPECT_EQ(*parsed, c.version) << c.input;
    }
}

TEST(ParseVersion, RefusesAnythingElseAndKeepsTheInputExactly) {
    // 4294967296 is one past the 32-bit range and must be refused, not wrapped to 0.
    const std::string_view refused[] = {
        "1.2",   "1.2.3.4",  "1.2.3.",   "V1.2.3",     "vv1.2.3", "1..3",         "1.+2.3", "1.2.-3",
        "1.2.3-beta", "",   "   ",      ".1.2.3",     "1.2 .3",  "4294967296.0.0", "1.2.3 4", "v",
        "1.2.\xD9\xA3",  // an Arabic-Indic digit is no ASCII digit
    };
    for (const auto input : refused) {
        const auto parsed = updates::parse_version(input);
        ASSERT_FALSE(parsed.has_value()) << input;
        EXPECT_EQ(parsed.error().input, input);
    }
}

TEST(ParseVersion, ErrorDisplaysTheInputWithItsWhiteSpace) {
    const auto parsed = updates::parse_version(" 1.2");
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error().display(), "` 1.2` is not a version of the form 1.2.3");
}

TEST(Version, OrdersByMajorThenMinorThenPatchAsNumbers) {
    // As text "10" would sort before "9".
    EXPECT_GT((Version{0, 10, 0}), (Version{0, 9, 9}));
    EXPECT_GT((Version{1, 0, 0}), (Version{0, 99, 99}));
    EXPECT_GT((Version{0, 4, 1}), (Version{0, 4, 0}));
    EXPECT_FALSE((Version{0, 4, 0}) > (Version{0, 4, 0}));
    EXPECT_EQ((Version{0, 4, 0}), (Version{0, 4, 0}));
    // Read as a signed 32-bit number, 4294967295 would be -1 and come out smaller than 1.
    EXPECT_GT((Version{4294967295u, 0, 0}), (Version{1, 0, 0}));
}

}  // namespace
}  // namespace zendrift

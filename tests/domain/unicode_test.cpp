#include "domain/text/unicode.hpp"

#include <gtest/gtest.h>

namespace zendrift::text {
namespace {

TEST(TrimWhiteSpace, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
    struct Case {
        std::string_view input;
        std::string_view trimmed;
    };
    const Case cases[] = {
        {"  abc  ", "abc"},
        {"\t\n\r\v\fabc\t", "abc"},
        {"\u00A0abc\u00A0", "abc"},        // no-break space
        {"\u3000abc\u3000", "abc"},        // ideographic space
        {"\u2028abc\u2029", "abc"},        // line and paragraph separators
        {"\u0085abc\u202F\u205F", "abc"},  // next line, narrow no-break, math space
        {"a \u00A0 b", "a \u00A0 b"},      // inner white space stays
        {"\u200Babc\uFEFF", "\u200Babc\uFEFF"},  // zero width space and BOM are not White_Space
        {" \t\u3000\u00A0 ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trim_white_space(c.input), c.trimmed) << c.input;
    }
}

TEST(TrimWhiteSpace, InvalidBytesAreNotWhiteSpace) {
    EXPECT_EQ(trim_white_space(" \xFF "), "\xFF");
    // A truncated no-break space (lead byte without its continuation) is kept.
    EXPECT_EQ(trim_white_space("abc \xC2"), "abc \xC2");
    EXPECT_EQ(trim_white_space("\xC2 abc"), "\xC2 abc");
}

TEST(TrimWhiteSpace, ReturnsAViewIntoTheInput) {
    const std::string input = "  name ";
    const auto trimmed = trim_white_space(input);
    EXPECT_EQ(trimmed.data(), input.data() + 2);
}

TEST(IsUppercase, FollowsTheUnicodeUppercaseProperty) {
    EXPECT_TRUE(is_uppercase(U'A'));
    EXPECT_TRUE(is_uppercase(U'Z'));
    EXPECT_TRUE(is_uppercase(U'\u00C9'));  // É
    EXPECT_TRUE(is_uppercase(U'\u0394'));  // Greek capital delta
    EXPECT_TRUE(is_uppercase(U'\u2160'));  // Roman numeral one: Other_Uppercase
    EXPECT_FALSE(is_uppercase(U'a'));
    EXPECT_FALSE(is_uppercase(U'1'));
    EXPECT_FALSE(is_uppercase(U' '));
    EXPECT_FALSE(is_uppercase(U'\u01C5'));  // titlecase Dž is not Uppercase
}

TEST(DecodeAt, ReportsEachIllFormedSequenceWithTheBytesItSpans) {
    struct Case {
        std::string_view input;
        bool valid;
        char32_t value;
        std::size_t length;
    };
    const Case cases[] = {
        {"a", true, U'a', 1},
        {"\xC3\xA9", true, U'\u00E9', 2},
        {"\xE2\x82\xAC", true, U'\u20AC', 3},
        {"\xF0\x9F\x98\x80", true, U'\U0001F600', 4},
        {"\xC0\x80", false, 0xFFFD, 1},          // overlong
        {"\xE0\x80\x80", false, 0xFFFD, 1},      // overlong three-byte form
        {"\xED\xA0\x80", false, 0xFFFD, 1},      // surrogate
        {"\xF4\x90\x80\x80", false, 0xFFFD, 1},  // above U+10FFFF
        {"\xE2\x82", false, 0xFFFD, 2},          // truncated
        {"\xE2\x82x", false, 0xFFFD, 2},
        {"\x80", false, 0xFFFD, 1},              // lone continuation
        {"\xFF", false, 0xFFFD, 1},
    };
    for (const auto& c : cases) {
        const CodePoint cp = decode_at(c.input, 0);
        EXPECT_EQ(cp.valid, c.valid) << testing::PrintToString(c.input);
        EXPECT_EQ(cp.value, c.value) << testing::PrintToString(c.input);
        EXPECT_EQ(cp.length, c.length) << testing::PrintToString(c.input);
    }
}

TEST(Lossy, ReplacesIllFormedSequencesAndKeepsTheRest) {
    EXPECT_EQ(utf8_lossy("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(utf8_lossy("a\xFF" "b"), "a\uFFFDb");
    EXPECT_EQ(utf8_lossy("\xE2\x82" "b"), "\uFFFDb");
    EXPECT_EQ(utf8_lossy("\xC0\x80"), "\uFFFD\uFFFD");

    EXPECT_EQ(utf16_lossy(u"caf\u00E9"), "caf\u00E9");
    EXPECT_EQ(utf16_lossy(u"\U0001F600"), "\U0001F600");
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00};
    EXPECT_EQ(utf16_lossy(std::u16string_view(lone, 4)), "a\uFFFDb\uFFFD");
}

}  // namespace
}  // namespace zendrift::text

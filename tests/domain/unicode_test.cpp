/*
 * Checks the UTF-8 and UTF-16 helpers: trimming, the uppercase test, decoding one code point,
 * validation and lossy conversion. The parts lean on one another's rules: the length decode_at
 * reports for an ill-formed sequence is also what one replacement character stands for in
 * utf8_lossy, and the validator is compared with a loop over decode_at. Many inputs are raw byte
 * escapes, because ill-formed text can't be written as ordinary characters.
 */
#include "domain/text/unicode.hpp"

#include <gtest/gtest.h>

#include <string>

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
    // The invalid byte ends the trimming on each side, while the spaces around it still go.
    EXPECT_EQ(trim_white_space(" \xFF "), "\xFF");
    // A truncated no-break space (lead byte without its continuation) is kept.
    EXPECT_EQ(trim_white_space("abc \xC2"), "abc \xC2");
    // C2 A0 would be a no-break space, but here C2 is followed by an ordinary space. The stray
    // lead byte is kept, and so is the space behind it.
    EXPECT_EQ(trim_white_space("\xC2 abc"), "\xC2 abc");
}

TEST(TrimWhiteSpace, ReturnsAViewIntoTheInput) {
    const std::string input = "  name ";
    const auto trimmed = trim_white_space(input);
    // Two leading spaces are skipped, so the view starts at input.data() + 2. An equal string in
    // another buffer would fail; the result is usable only while the input lives.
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
        // How many bytes to step over. E2 82 is a proper start of a three-byte sequence, so a cut
        // after it spans 2. In E0 80 80 the second byte is already outside the range allowed after
        // E0, so only the lead is spanned and the length is 1.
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
        // PrintToString escapes the raw bytes, which keeps a failure message readable for
        // ill-formed input.
        EXPECT_EQ(cp.valid, c.valid) << testing::PrintToString(c.input);
        EXPECT_EQ(cp.value, c.value) << testing::PrintToString(c.input);
        EXPECT_EQ(cp.length, c.length) << testing::PrintToString(c.input);
    }
}

// Each case alone, and again inside long ASCII text at offsets around the
// vectorised check's block sizes, where a sequence can straddle two blocks.
TEST(ValidUtf8, AcceptsWellFormedTextAndFindsTheFirstIllFormedSequence) {
    struct Case {
        const char* name;
        std::string_view input;
        std::size_t valid_prefix;  // input.size() when all of it is valid
    };
    using namespace std::string_view_literals;
    // The sv suffix takes the length from the literal, so "a\0b"sv has 3 bytes; conversion from a
    // plain char pointer would stop at the NUL after 1.
    const Case cases[] = {
        {"empty", ""sv, 0},
        {"no buffer at all", std::string_view{}, 0},
        {"ASCII with a NUL byte", "a\0b"sv, 3},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"sv, 9},
        {"the last scalar value U+10FFFF", "\xF4\x8F\xBF\xBF"sv, 4},
        {"U+FFFF and U+E000 beside the surrogates", "\xEF\xBF\xBF\xEE\x80\x80\xED\x9F\xBF"sv, 9},
        {"overlong NUL", "a\xC0\x80"sv, 1},
        {"overlong two-byte form", "\xC1\xBF"sv, 0},
        {"overlong three-byte form", "ab\xE0\x9F\xBF"sv, 2},
        {"overlong four-byte form", "\xF0\x8F\xBF\xBF"sv, 0},
        {"first surrogate", "\xED\xA0\x80"sv, 0},
        {"last surrogate", "x\xED\xBF\xBF"sv, 1},
        {"surrogate pair in the CESU form", "\xED\xA0\xBD\xED\xB8\x80"sv, 0},
        {"U+110000", "\xF4\x90\x80\x80"sv, 0},
        {"lead byte F5", "\xF5\x80\x80\x80"sv, 0},
        {"five-byte lead", "\xF8\x88\x80\x80\x80"sv, 0},
        {"byte FF", "ok\xFF"sv, 2},
        {"lone continuation", "\x80"sv, 0},
        {"two-byte lead at the end", "caf\xC3"sv, 3},
        {"three-byte sequence cut after two", "\xE2\x82"sv, 0},
        {"four-byte sequence cut after three", "\xF0\x9F\x98"sv, 0},
        {"sequence cut by ASCII", "\xE2\x28\xA1"sv, 0},
        {"valid then cut", "\xC3\xA9\xF0\x9F\x98"sv, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "ok\xFF" has 3 bytes and a valid prefix of 2, so it is invalid; the empty cases compare
        // 0 with 0 and are valid.
        const bool valid = c.valid_prefix == c.input.size();
        EXPECT_EQ(is_valid_utf8(c.input), valid);
        EXPECT_EQ(valid_utf8_prefix(c.input), c.valid_prefix);
        for (const std::size_t offset : {15u, 31u, 63u, 64u, 65u, 1000u}) {
            SCOPED_TRACE(offset);
            // At offset 63, a two-byte sequence has its lead in byte 63 and its continuation in
            // byte 64, across a 64-byte boundary. The trailing letters are ASCII, so they can't
            // complete a sequence that was cut short.
            const std::string padded = std::string(offset, 'a') + std::string(c.input) + std::string(70, 'z');
            EXPECT_EQ(is_valid_utf8(padded), valid);
            // For "ok\xFF" at offset 63 the expected prefix is 63 + 2 = 65; a valid case must
            // reach the end of the padding.
            EXPECT_EQ(valid_utf8_prefix(padded), valid ? padded.size() : offset + c.valid_prefix);
            // With nothing behind it, a cut sequence now meets the end of the input instead of an
            // ASCII byte.
            const std::string at_end = std::string(offset, 'a') + std::string(c.input);
            EXPECT_EQ(is_valid_utf8(at_end), valid);
        }
    }
}

// The validator and the decoder must agree on every lead byte against every
// second byte, with a continuation or not after it.
TEST(ValidUtf8, AgreesWithTheDecoderOnEveryShortSequence) {
    // Steps through the text by each reported length and stops at the first ill-formed sequence.
    // It relies on a valid code point having a length of at least 1, or the loop wouldn't end.
    const auto decodes = [](std::string_view bytes) {
        for (std::size_t pos = 0; pos < bytes.size();) {
            const CodePoint cp = decode_at(bytes, pos);
            if (!cp.valid) return false;
            pos += cp.length;
        }
        return true;
    };
    std::size_t disagreements = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int second = 0; second <= 0xFF; ++second) {
            // "\x80" "A" is two literals because a hex escape would take the A as another digit.
            // That tail completes E2 82 but leaves F0 9F one byte short.
            for (const std::string_view tail : {"", "\x80", "\x80\x80", "\xBF\xBF", "\x80" "A"}) {
                std::string bytes{static_cast<char>(lead), static_cast<char>(second)};
                bytes += tail;
                if (is_valid_utf8(bytes) != decodes(bytes)) {
                    ADD_FAILURE() << testing::PrintToString(bytes);
                    // Gives up at the eleventh disagreement, so that a broad fault doesn't flood
                    // the output.
                    if (++disagreements > 10) return;
                }
            }
        }
    }
}

TEST(Lossy, ReplacesIllFormedSequencesAndKeepsTheRest) {
    EXPECT_EQ(utf8_lossy("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(utf8_lossy("a\xFF" "b"), "a\uFFFDb");
    EXPECT_EQ(utf8_lossy("\xE2\x82" "b"), "\uFFFDb");
    // Two replacements, since C0 and 80 are each ill-formed alone, whereas E2 82 above is one cut
    // sequence and gets one.
    EXPECT_EQ(utf8_lossy("\xC0\x80"), "\uFFFD\uFFFD");

    EXPECT_EQ(utf16_lossy(u"caf\u00E9"), "caf\u00E9");
    EXPECT_EQ(utf16_lossy(u"\U0001F600"), "\U0001F600");
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00};
    EXPECT_EQ(utf16_lossy(std::u16string_view(lone, 4)), "a\uFFFDb\uFFFD");
}

}  // namespace
}  // namespace zendrift::text

/*
 * Runs one table of strings through parse_u32 and parse_u64, so that a single row shows where the
 * two widths agree and where they part.
 */
#include "domain/text/decimal_id.hpp"

#include <gtest/gtest.h>

namespace zendrift::text {
namespace {

TEST(DecimalId, ReadsOptionalPlusAndDigitsWithinTheWidth) {
    struct Case {
        std::string_view text;
        // An empty optional means the text is refused. 4294967296 is 2^32, one past the 32-bit
        // maximum, so it is refused here but has a value in u64; 18446744073709551616 is 2^64 and
        // is refused at both widths.
        std::optional<std::uint32_t> u32;
        std::optional<std::uint64_t> u64;
    };
    const Case cases[] = {
        {"0", 0u, 0u},
        {"42", 42u, 42u},
        {"+42", 42u, 42u},
        {"007", 7u, 7u},
        {"4294967295", 4294967295u, 4294967295u},
        {"4294967296", std::nullopt, 4294967296u},
        {"18446744073709551615", std::nullopt, 18446744073709551615u},
        {"18446744073709551616", std::nullopt, std::nullopt},
        {"99999999999999999999999", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"+", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"-1", std::nullopt, std::nullopt},
        {"++1", std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt},
        {"1 ", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"12\u0663", std::nullopt, std::nullopt},  // a digit, but not an ASCII one
    };
    for (const Case& c : cases) {
        // The quotes in the message keep rows such as " 1" and "1 " apart.
        EXPECT_EQ(parse_u32(c.text), c.u32) << '"' << c.text << '"';
        EXPECT_EQ(parse_u64(c.text), c.u64) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace zendrift::text

/*
 * Holds the non-template half of typed JSON reading: the wording of error messages and the scalar
 * and variant readers that the templates in schema.hpp call. A reader peeks at the next byte,
 * turns a wrong kind of value away through invalid_type(), and otherwise lets the Lexer take the
 * token; numbers are then converted and checked against their range. The Lexer passed by reference
 * carries the read position and nesting depth from one reader to the next. Failures travel back as
 * the error side of Result, with the message already complete.
 */
#include "domain/json/schema.hpp"

#include <charconv>
#include <cmath>

namespace zendrift::domain::json::detail {

std::string struct_expectation(std::string_view name) { return "struct " + std::string(name); }

// For a record named Badge with two fields this gives: struct Badge with 2 elements. Only a count
// of exactly one takes the singular.
std::string length_expectation(std::string_view name, std::size_t fields) {
    return "struct " + std::string(name) + " with " + std::to_string(fields) + (fields == 1 ? " element" : " elements");
}

// The wording depends on the count: one name stands alone, two are joined by "or", and three or
// more become a comma-separated list after "one of". A count of zero returns before names is
// dereferenced.
std::string variant_list(const std::string_view* names, std::size_t count) {
    auto quoted = [](std::string_view name) {
        std::string text;
        text.reserve(name.size() + 2);
        text.append(1, '`').append(name).append(1, '`');
        return text;
    };
    if (count == 0) return "no variants";
    if (count == 1) return quoted(names[0]);
    if (count == 2) return quoted(names[0]) + " or " + quoted(names[1]);
    std::string out = "one of ";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out += ", ";
        out += quoted(names[i]);
    }
    return out;
}

// Describing the found value means reading it, which can itself fail; that syntax error then
// replaces the type message. Scalars are consumed on the way, so the reported position lies behind
// them.
Error invalid_type(Lexer& lexer, std::string_view expected) {
    auto found = lexer.describe_unexpected();
    if (!found) return found.error();
    return lexer.error("invalid type: " + *found + ", expected " + std::string(expected));
}

namespace {

bool starts_number(char c) { return c == '-' || (c >= '0' && c <= '9'); }

// The digits of an integral token as an unsigned magnitude; nullopt on overflow.
std::optional<std::uint64_t> magnitude(const NumberToken& token) {
    std::string_view digits = token.text;
    // from_chars recognises no minus sign for an unsigned target, so the sign is dropped here and
    // the callers apply it from token.negative.
    if (token.negative) digits.remove_prefix(1);
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

Result<NumberToken> integral_token(Lexer& lexer, std::string_view type) {
    // peek() has to run before at_end(), because it skips the whitespace that may be all that is
    // left of the input.
    if (!starts_number(lexer.peek()) || lexer.at_end()) return std::unexpected(invalid_type(lexer, type));
    auto token = lexer.read_number();
    if (!token) return std::unexpected(token.error());
    // The test is on how the number is written, not on its value: 5.0 and 1e3 are refused as
    // floating point although both are whole.
    if (!token->integral) {
        double value = 0.0;
        std::from_chars(token->text.data(), token->text.data() + token->text.size(), value);
        return std::unexpected(lexer.error("invalid type: floating point `" + describe_float(value) +
                                           "`, expected " + std::string(type)));
    }
    return token;
}

Error invalid_value(Lexer& lexer, const NumberToken& token, std::string_view type) {
    return lexer.error("invalid value: integer `" + std::string(token.text) + "`, expected " + std::string(type));
}

// Decimal exponent of the first significant digit, for telling overflow from underflow.
long long leading_exponent(std::string_view text) {
    // Worked through: in 12.5e3 the digit 1 stands at exponent 1, plus 3 gives 4. In 0.002e5 the
    // digit 2 stands at -3, plus 5 gives 2.
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    long long position = 0;  // exponent of the next digit read
    long long integer_digits = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++integer_digits;
    long long first = 0;
    bool found = false;
    for (std::size_t k = 0; k < static_cast<std::size_t>(integer_digits); ++k) {
        if (text[k] != '0') {
            first = integer_digits - 1 - static_cast<long long>(k);
            found = true;
            break;
        }
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        position = -1;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, --position) {
            if (!found && text[i] != '0') {
                first = position;
                found = true;
            }
        }
    }
    // With zeros only there is no significant digit; the large negative result puts the token on
    // the underflow side.
    if (!found) return -1000000;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        for (; i < text.size(); ++i) {
            // Once the bound is reached further digits are ignored, which keeps the exponent below
            // 1000000000 however many digits the token has.
            if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    return first + exponent;
}

}  // namespace

Result<std::uint64_t> read_unsigned(Lexer& lexer, std::uint64_t max, std::string_view type) {
    auto token = integral_token(lexer, type);
    if (!token) return std::unexpected(token.error());
    const auto value = magnitude(*token);
    if (!value) return std::unexpected(invalid_value(lexer, *token, type));
    if (token->negative) {
        // -0 is accepted as 0, while -5 is an integer of the right kind but outside the range,
        // hence an invalid value.
        if (*value == 0) return 0;
        return std::unexpected(invalid_value(lexer, *token, type));
    }
    // max comes from the target type, so 300 is refused for u8, where max is 255.
    if (*value > max) return std::unexpected(invalid_value(lexer, *token, type));
    return *value;
}

Result<std::int64_t> read_signed(Lexer& lexer) {
    auto token = integral_token(lexer, "i64");
    if (!token) return std::unexpected(token.error());
    const auto value = magnitude(*token);
    constexpr std::uint64_t max_positive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!value) return std::unexpected(invalid_value(lexer, *token, "i64"));
    if (token->negative) {
        if (*value > max_positive + 1) return std::unexpected(invalid_value(lexer, *token, "i64"));
        // The magnitude 9223372036854775808 has no positive int64 counterpart, so the minimum is
        // returned directly; casting and negating it would overflow.
        if (*value == max_positive + 1) return std::numeric_limits<std::int64_t>::min();
        return -static_cast<std::int64_t>(*value);
    }
    if (*value > max_positive) return std::unexpected(invalid_value(lexer, *token, "i64"));
    return static_cast<std::int64_t>(*value);
}

Result<double> read_double(Lexer& lexer) {
    if (!starts_number(lexer.peek()) || lexer.at_end()) return std::unexpected(invalid_type(lexer, "f64"));
    auto token = lexer.read_number();
    if (!token) return std::unexpected(token.error());
    double value = 0.0;
    const char* first = token->text.data();
    const char* last = first + token->text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // The same error code covers both too large and too small, so the written token decides: 1e400
    // is refused, while 1e-400 becomes zero and keeps its sign.
    if (ec == std::errc::result_out_of_range) {
        if (leading_exponent(token->text) > 0) return std::unexpected(lexer.error("number out of range"));
        return token->negative ? -0.0 : 0.0;
    }
    if (ec != std::errc{} || end != last) return std::unexpected(lexer.error("invalid number"));
    return value;
}

Result<std::string> read_text(Lexer& lexer) {
    if (lexer.peek() != '"' || lexer.at_end()) return std::unexpected(invalid_type(lexer, "a string"));
    return lexer.read_string();
}

Result<std::size_t> read_variant(Lexer& lexer, const std::string_view* names, std::size_t count) {
    // The position in names is the result, and read_value() casts it to the enum. Comparison is
    // exact, so case matters.
    auto lookup = [&](const std::string& name) -> Result<std::size_t> {
        for (std::size_t i = 0; i < count; ++i) {
            if (names[i] == name) return i;
        }
        return std::unexpected(
            lexer.error("unknown variant `" + name + "`, expected " + variant_list(names, count)));
    };
    const char c = lexer.peek();
    if (c == '"' && !lexer.at_end()) {
        auto name = lexer.read_string();
        if (!name) return std::unexpected(name.error());
        return lookup(*name);
    }
    if (c != '{' || lexer.at_end()) return std::unexpected(invalid_type(lexer, "variant identifier"));
    // Only the object form counts as nesting. The matching leave() is reached on success alone,
    // since a failure ends the whole read.
    if (auto entered = lexer.enter(); !entered) return std::unexpected(entered.error());
    lexer.advance();
    if (lexer.peek() != '"' || lexer.at_end()) {
        if (lexer.at_end()) return std::unexpected(lexer.error("EOF while parsing an object"));
        return std::unexpected(lexer.error("expected variant identifier"));
    }
    auto name = lexer.read_string();
    if (!name) return std::unexpected(name.error());
    auto index = lookup(*name);
    // An unknown name is reported before the colon and the payload are looked at.
    if (!index) return index;
    if (auto colon = lexer.expect_colon(); !colon) return std::unexpected(colon.error());
    if (lexer.peek() != 'n' || lexer.at_end()) return std::unexpected(invalid_type(lexer, "unit"));
    if (auto null = lexer.read_null(); !null) return std::unexpected(null.error());
    const char after = lexer.peek();
    if (lexer.at_end()) return std::unexpected(lexer.error("EOF while parsing an object"));
    // The object holds exactly one pair, so a comma and a second key end up here as well.
    if (after != '}') return std::unexpected(lexer.error("trailing characters"));
    lexer.advance();
    lexer.leave();
    return index;
}

}  // namespace zendrift::domain::json::detail

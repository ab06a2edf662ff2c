/*
 * Reads JSON text token by token through a cursor, pos_, over input_, and returns failures as an
 * Error that states line and column. The value readers skip white space with peek and then move
 * pos_ past what they accept. On failure pos_ stays near the fault, because error derives the
 * position from it. Containers are walked by alternating a value with next_element, and
 * expect_colon after each key; finish then checks that nothing is left. skip_value runs that same
 * walk on its own for values whose content is not needed.
 */
#include "domain/json/lexer.hpp"

#include <charconv>
#include <cmath>
#include <vector>

#include "domain/json/writer.hpp"
#include "domain/text/unicode.hpp"

namespace zendrift::domain::json {
namespace {

// enter raises the depth before comparing, so 127 nested levels pass and the 128th fails. The
// bound keeps recursive callers from exhausting the stack.
constexpr int max_depth = 127;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Escapes only quotes and backslashes, so a"b becomes "a\"b" while a line break goes into the
// message as it is.
std::string quote_for_message(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace

// Goes through the JSON writer so that numbers in messages look like numbers in the output.
std::string describe_float(double value) {
    std::string out;
    write_double(out, value);
    return out;
}

// Skips white space but leaves the character it returns unread. The result '\0' can mean the end
// or a real NUL byte in the input, which is why callers also ask at_end().
char Lexer::peek() {
    while (pos_ < input_.size()) {
        const char c = input_[pos_];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return c;
        ++pos_;
    }
    return '\0';
}

Error Lexer::error(std::string_view message) const {
    std::size_t line = 1;
    std::size_t line_start = 0;
    const std::size_t end = std::min(pos_, input_.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (input_[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    return Error{std::string(message) + " at line " + std::to_string(line) + " column " +
                 std::to_string(end - line_start)};
}

Result<void> Lexer::enter() {
    if (++depth_ > max_depth) return std::unexpected(error("recursion limit exceeded"));
    return {};
}

// Expects white space to be skipped already and does not look beyond the word. In "nullx" the null
// is accepted, and the x is caught by the next call, such as next_element or finish.
Result<void> Lexer::expect_literal(std::string_view word) {
    for (const char expected : word) {
        if (pos_ >= input_.size()) return std::unexpected(error("EOF while parsing a value"));
        if (input_[pos_] != expected) return std::unexpected(error("expected ident"));
        ++pos_;
    }
    return {};
}

Result<void> Lexer::read_null() {
    peek();
    return expect_literal("null");
}

Result<bool> Lexer::read_bool() {
    const char c = peek();
    // Whatever does not start with t is matched against "false", so a value that is no boolean
    // fails at its first character.
    const bool value = c == 't';
    if (auto r = expect_literal(value ? "true" : "false"); !r) return std::unexpected(r.error());
    return value;
}

// Checks the number grammar without converting, so the caller can choose the target type and its
// range check. The token's text is a view into the input and must not outlive it.
Result<NumberToken> Lexer::read_number() {
    peek();
    const std::size_t start = pos_;
    NumberToken token;
    token.integral = true;
    if (pos_ < input_.size() && input_[pos_] == '-') {
        token.negative = true;
        ++pos_;
    }
    if (pos_ >= input_.size()) return std::unexpected(error("EOF while parsing a value"));
    if (input_[pos_] == '0') {
        ++pos_;
        // Rejects leading zeros here; otherwise 01 would be read as 0 with a stray 1 behind it.
        if (pos_ < input_.size() && is_digit(input_[pos_])) return std::unexpected(error("invalid number"));
    } else if (is_digit(input_[pos_])) {
        while (pos_ < input_.size() && is_digit(input_[pos_])) ++pos_;
    } else {
        return std::unexpected(error("invalid number"));
    }
    if (pos_ < input_.size() && input_[pos_] == '.') {
        // A number counts as integral by its spelling, not its value: 1.0 and 1e2 are both
        // non-integral.
        token.integral = false;
        ++pos_;
        if (pos_ >= input_.size()) return std::unexpected(error("EOF while parsing a value"));
        if (!is_digit(input_[pos_])) return std::unexpected(error("invalid number"));
        while (pos_ < input_.size() && is_digit(input_[pos_])) ++pos_;
    }
    if (pos_ < input_.size() && (input_[pos_] == 'e' || input_[pos_] == 'E')) {
        token.integral = false;
        ++pos_;
        if (pos_ < input_.size() && (input_[pos_] == '+' || input_[pos_] == '-')) ++pos_;
        if (pos_ >= input_.size()) return std::unexpected(error("EOF while parsing a value"));
        if (!is_digit(input_[pos_])) return std::unexpected(error("invalid number"));
        while (pos_ < input_.size() && is_digit(input_[pos_])) ++pos_;
    }
    token.text = input_.substr(start, pos_ - start);
    return token;
}

// The next character must be the opening quote, which is stepped over without a check, so test
// peek first. Plain text is copied in runs between escapes: run_start marks the first byte not yet
// in out, and each escape or the closing quote flushes up to pos_.
Result<std::string> Lexer::read_string() {
    peek();
    ++pos_;  // opening quote
    std::string out;
    std::size_t run_start = pos_;
    // Checks a run as UTF-8 before copying it. Runs end only at a quote or a backslash, bytes that
    // never occur inside a multi-byte sequence, so a valid character is never split. On failure
    // pos_ goes just past the first invalid byte, so the error's column falls there.
    auto flush_run = [&](std::size_t end) -> Result<void> {
        const std::string_view run = input_.substr(run_start, end - run_start);
        if (const std::size_t valid = text::valid_utf8_prefix(run); valid < run.size()) {
            pos_ = run_start + valid + 1;
            return std::unexpected(error("invalid unicode code point"));
        }
        out.append(run);
        return {};
    };
    for (;;) {
        if (pos_ >= input_.size()) return std::unexpected(error("EOF while parsing a string"));
        const auto c = static_cast<unsigned char>(input_[pos_]);
        if (c == '"') {
            if (auto r = flush_run(pos_); !r) return std::unexpected(r.error());
            ++pos_;
            return out;
        }
        if (c < 0x20) {
            // Steps past the character so that it counts in the position: a raw line break is
            // reported as column 0 of the following line.
            ++pos_;
            return std::unexpected(error("control character (\\u0000-\\u001F) found while parsing a string"));
        }
        if (c != '\\') {
            ++pos_;
            continue;
        }
        if (auto r = flush_run(pos_); !r) return std::unexpected(r.error());
        ++pos_;
        if (pos_ >= input_.size()) return std::unexpected(error("EOF while parsing a string"));
        const char escape = input_[pos_++];
        switch (escape) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            // Builds the value digit by digit, most significant first: 00e9 gives 0, 0, 14, then
            // 14 * 16 + 9 = 233. Fewer than four digits is an error.
            auto read_hex4 = [&]() -> Result<char32_t> {
                char32_t value = 0;
                for (int k = 0; k < 4; ++k) {
                    if (pos_ >= input_.size()) return std::unexpected(error("EOF while parsing a string"));
                    const int h = hex_value(input_[pos_++]);
                    if (h < 0) return std::unexpected(error("invalid escape"));
                    value = value * 16 + static_cast<char32_t>(h);
                }
                return value;
            };
            auto first = read_hex4();
            if (!first) return std::unexpected(first.error());
            char32_t cp = *first;
            // A trailing surrogate is valid only after a leading one, and that case is consumed
            // further down, so one met here stands alone.
            if (cp >= 0xDC00 && cp <= 0xDFFF) return std::unexpected(error("lone trailing surrogate in hex escape"));
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                if (pos_ + 1 >= input_.size() || input_[pos_] != '\\' || input_[pos_ + 1] != 'u') {
                    return std::unexpected(error("lone leading surrogate in hex escape"));
                }
                pos_ += 2;
                auto second = read_hex4();
                if (!second) return std::unexpected(second.error());
                if (*second < 0xDC00 || *second > 0xDFFF) {
                    return std::unexpected(error("lone leading surrogate in hex escape"));
                }
                cp = 0x10000 + ((cp - 0xD800) << 10) + (*second - 0xDC00);
            }
            text::append_utf8(out, cp);
            break;
        }
        default: return std::unexpected(error("invalid escape"));
        }
        // The decoded form is already in out, so the next run must start after the escape or its
        // raw text would be copied as well.
        run_start = pos_;
    }
}

Result<void> Lexer::skip_string() {
    // Decoding is cheap enough and keeps one definition of a valid string.
    auto r = read_string();
    if (!r) return std::unexpected(r.error());
    return {};
}

Result<void> Lexer::skip_scalar_number() {
    auto r = read_number();
    if (!r) return std::unexpected(r.error());
    return {};
}

Error Lexer::eof_error_for(char closing) const {
    return error(closing == ']' ? "EOF while parsing a list" : "EOF while parsing an object");
}

// Call it after an element, not before the first, since it demands a comma or the closing
// character. True means the comma is consumed and another element is due; false means the
// container is closed. In [1,] the bracket after the comma is an error. If the input ends after a
// comma it still returns true, and the next read reports the end.
Result<bool> Lexer::next_element(char closing) {
    const char c = peek();
    if (c == ',') {
        ++pos_;
        if (peek() == closing) return std::unexpected(error("trailing comma"));
        return true;
    }
    if (c == closing && !at_end()) {
        ++pos_;
        return false;
    }
    if (at_end()) return std::unexpected(eof_error_for(closing));
    return std::unexpected(error(closing == ']' ? "expected `,` or `]`" : "expected `,` or `}`"));
}

Result<void> Lexer::expect_colon() {
    const char c = peek();
    if (c == ':' && !at_end()) {
        ++pos_;
        return {};
    }
    if (at_end()) return std::unexpected(error("EOF while parsing an object"));
    return std::unexpected(error("expected `:`"));
}

// White space may follow the document, but a second value may not: "1 2" fails at the 2.
Result<void> Lexer::finish() {
    peek();
    if (!at_end()) return std::unexpected(error("trailing characters"));
    return {};
}

Result<void> Lexer::skip_value() {
    // Iterative, so that skipped values may nest without limit.
    std::vector<char> open;
    for (;;) {
        bool value_done = false;
        const char c = peek();
        if (at_end()) return std::unexpected(error("EOF while parsing a value"));
        switch (c) {
        case '{':
            ++pos_;
            if (peek() == '}' && !at_end()) {
                ++pos_;
                value_done = true;
            } else {
                // The first key and its colon are consumed here, so each turn of the outer loop
                // starts at a value, in objects as in arrays.
                open.push_back('}');
                if (peek() != '"' || at_end()) {
                    if (at_end()) return std::unexpected(error("EOF while parsing an object"));
                    return std::unexpected(error("key must be a string"));
                }
                if (auto r = skip_string(); !r) return r;
                if (auto r = expect_colon(); !r) return r;
            }
            break;
        case '[':
            ++pos_;
            if (peek() == ']' && !at_end()) {
                ++pos_;
                value_done = true;
            } else {
                // No value is done yet, so the next turn reads the first element; a comma straight
                // after the bracket fails there as "expected value".
                open.push_back(']');
            }
            break;
        case '"':
            if (auto r = skip_string(); !r) return r;
            value_done = true;
            break;
        case 't':
        case 'f':
            if (auto r = read_bool(); !r) return std::unexpected(r.error());
            value_done = true;
            break;
        case 'n':
            if (auto r = read_null(); !r) return r;
            value_done = true;
            break;
        default:
            if (c == '-' || is_digit(c)) {
                if (auto r = skip_scalar_number(); !r) return r;
                value_done = true;
            } else {
                return std::unexpected(error("expected value"));
            }
        }
        // Closing a container also completes a value in its parent, so this repeats until an
        // element follows or nothing is open. That is how a run such as ]]] is handled in one go.
        while (value_done) {
            if (open.empty()) return {};
            const char closing = open.back();
            auto more = next_element(closing);
            if (!more) return std::unexpected(more.error());
            if (!*more) {
                open.pop_back();
                continue;
            }
            value_done = false;
            if (closing == '}') {
                if (peek() != '"' || at_end()) {
                    if (at_end()) return std::unexpected(error("EOF while parsing an object"));
                    return std::unexpected(error("key must be a string"));
                }
                if (auto r = skip_string(); !r) return r;
                if (auto r = expect_colon(); !r) return r;
            }
        }
    }
}

// Words the value at the cursor for a type-mismatch message. Scalars are consumed, so an error
// made afterwards points behind them, while a sequence or map is only named and left unread. A
// malformed scalar returns its own syntax error in place of a description.
Result<std::string> Lexer::describe_unexpected() {
    const char c = peek();
    if (at_end()) return std::unexpected(error("EOF while parsing a value"));
    switch (c) {
    case 'n':
        if (auto r = read_null(); !r) return std::unexpected(r.error());
        return std::string("null");
    case 't':
    case 'f': {
        auto b = read_bool();
        if (!b) return std::unexpected(b.error());
        return std::string(*b ? "boolean `true`" : "boolean `false`");
    }
    case '"': {
        auto s = read_string();
        if (!s) return std::unexpected(s.error());
        return "string " + quote_for_message(*s);
    }
    case '[': return std::string("sequence");
    case '{': return std::string("map");
    default: break;
    }
    if (c != '-' && !is_digit(c)) return std::unexpected(error("expected value"));
    auto token = read_number();
    if (!token) return std::unexpected(token.error());
    // An integer is quoted as written, so one too large for any integer type still appears in
    // full. A floating-point value is converted and printed again, and may be spelled differently
    // from the input.
    if (token->integral) return "integer `" + std::string(token->text) + "`";
    double value = 0.0;
    std::from_chars(token->text.data(), token->text.data() + token->text.size(), value);
    return "floating point `" + describe_float(value) + "`";
}

}  // namespace zendrift::domain::json

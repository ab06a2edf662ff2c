#pragma once
// A strict pull reader over JSON bytes: no document tree, no copy of the input.
// The typed reading on top of it (records, lists, enums) is in schema.hpp.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace zendrift::domain::json {

// One failed read: the whole message, position suffix included.
struct Error {
    std::string message;
    bool operator==(const Error&) const = default;
};

template <class T>
using Result = std::expected<T, Error>;

// A number token as written, split into what typed readers need.
struct NumberToken {
    std::string_view text;  // the token exactly as it stands in the input
    bool negative = false;
    bool integral = false;  // no fraction and no exponent
};

class Lexer {
public:
    explicit Lexer(std::string_view input) : input_(input) {}

    // Skips whitespace (space, tab, line feed, carriage return) and returns the
    // next byte without consuming it, or '\0' with at_end() true at the end.
    char peek();
    bool at_end() const { return pos_ >= input_.size(); }
    void advance() { ++pos_; }

    // The error at the current position, message followed by the position.
    Error error(std::string_view message) const;

    // Nesting of values that are read (not skipped).
    Result<void> enter();
    void leave() { --depth_; }

    // Token readers; each expects the token to start at peek().
    Result<void> read_null();
    Result<bool> read_bool();
    Result<NumberToken> read_number();
    Result<std::string> read_string();

    // Skips one whole value of any kind, checking its syntax, without a depth limit.
    Result<void> skip_value();

    // Describes the value at peek() for an "invalid type" message and, for
    // scalars, consumes it: null, boolean `true`, integer `5`, floating point
    // `2.5`, string "abc", sequence, map.
    Result<std::string> describe_unexpected();

    // After a value inside a list or object: consumes a ',' and returns true, or
    // consumes the closing byte and returns false. Reports "trailing comma" for a
    // comma right before the closing byte.
    Result<bool> next_element(char closing);
    Result<void> expect_colon();
    // After the top-level value only whitespace may follow.
    Result<void> finish();

private:
    Result<void> skip_string();
    Result<void> skip_scalar_number();
    Result<void> expect_literal(std::string_view word);
    Error eof_error_for(char closing) const;

    std::string_view input_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

// "floating point `{}`" as the messages write it: the cache form of the number.
std::string describe_float(double value);

}  // namespace zendrift::domain::json

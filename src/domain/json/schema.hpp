/*
 * Turns JSON text into C++ values and back, with the code for each type chosen at compile time.
 * read() builds a Lexer and a value-initialised T, and read_value() picks a branch by type; lists,
 * maps and records call it again for their parts, so one Lexer moves through the input once.
 * Records are driven by the Schema tuple: its order fixes the array shape and the written key
 * order, while objects are matched by key. The first error stops the read and is handed up
 * unchanged. Writing mirrors this through write_value(), which appends to one string and has no
 * error path.
 */
#pragma once
// Typed JSON reading and writing driven by a description of each record.
//
// A record type R is described by specialising Schema<R>:
//
//   template <> struct Schema<Badge> {
//       static constexpr std::string_view name = "Badge";
//       static constexpr auto fields = std::tuple{
//           field("tier", &Badge::tier), field("division", &Badge::division)};
//   };
//
// and an enum E (values 0..N-1) by specialising EnumSchema<E> with
// `static constexpr std::array<std::string_view, N> names`.
//
// Field types: std::uint8_t, std::uint32_t, std::uint64_t, std::int64_t,
// double, std::string, described records and enums, std::optional<T> (absent
// or null means no value), std::vector<T>, and, for reading only,
// std::map<std::string, T> (a repeated key keeps its last value).
//
// Reading accepts a record as an object (keys in any order, unknown keys
// skipped, repeated field keys and missing required fields refused) or as an
// array of exactly one element per field. Writing produces the compact object.

#include <array>
#include <limits>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "domain/json/lexer.hpp"
#include "domain/json/writer.hpp"

namespace zendrift::domain::json {

// Left undefined on purpose of the concepts below: a type without a specialisation has no fields
// member to find, so it does not count as described.
template <class T>
struct Schema;

template <class E>
struct EnumSchema;

// Ties a JSON key to a pointer to member, so the same entry serves reading and writing. The key is
// a view and its text must outlive the schema, as a string literal does.
template <class Owner, class Member>
struct Field {
    std::string_view key;
    Member Owner::*member;
    // Absent key, or a missing last element of the array shape, gives the
    // default value; null is still refused unless the member is optional.
    bool defaulted = false;
};

template <class Owner, class Member>
constexpr Field<Owner, Member> field(std::string_view key, Member Owner::*member) {
    return {key, member, false};
}

template <class Owner, class Member>
constexpr Field<Owner, Member> defaulted_field(std::string_view key, Member Owner::*member) {
    return {key, member, true};
}

namespace detail {

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

template <class T>
struct is_vector : std::false_type {};
template <class T>
struct is_vector<std::vector<T>> : std::true_type {};

// Matches string keys with the default ordering only; a map with another key type falls through to
// the static_assert in read_value().
template <class T>
struct is_map : std::false_type {};
template <class T>
struct is_map<std::map<std::string, T>> : std::true_type {};

template <class T>
concept described = requires { Schema<T>::fields; };

template <class T>
concept described_enum = requires { EnumSchema<T>::names; };

// The one source for the number of fields: it sizes the seen array, the index sequences and the
// length check of the array shape.
template <class T>
constexpr std::size_t field_count() {
    return std::tuple_size_v<std::remove_cvref_t<decltype(Schema<T>::fields)>>;
}

// Type names as they appear in error messages. The last branch catches whatever is not listed, but
// read_value() asks for unsigned types only.
template <class T>
constexpr std::string_view integer_name() {
    if constexpr (std::is_same_v<T, std::uint8_t>) return "u8";
    else if constexpr (std::is_same_v<T, std::uint16_t>) return "u16";
    else if constexpr (std::is_same_v<T, std::uint32_t>) return "u32";
    else if constexpr (std::is_same_v<T, std::uint64_t>) return "u64";
    else return "i64";
}

std::string struct_expectation(std::string_view name);
std::string length_expectation(std::string_view name, std::size_t fields);
std::string variant_list(const std::string_view* names, std::size_t count);
Error invalid_type(Lexer& lexer, std::string_view expected);

Result<std::uint64_t> read_unsigned(Lexer& lexer, std::uint64_t max, std::string_view type);
Result<std::int64_t> read_signed(Lexer& lexer);
Result<double> read_double(Lexer& lexer);
Result<std::string> read_text(Lexer& lexer);
// Index of the variant named at the current position (string or {"Name":null}).
Result<std::size_t> read_variant(Lexer& lexer, const std::string_view* names, std::size_t count);

// Declared ahead because the list, map and record readers call it for their parts while it calls
// them in turn.
template <class T>
Result<void> read_value(Lexer& lexer, T& out);

template <class T>
Result<void> read_list(Lexer& lexer, std::vector<T>& out) {
    if (lexer.peek() != '[') return std::unexpected(invalid_type(lexer, "a sequence"));
    // enter() comes before the bracket is consumed and may refuse further nesting. Each successful
    // exit below must call leave() once, or sibling values would appear to be nested deeper.
    if (auto entered = lexer.enter(); !entered) return entered;
    lexer.advance();
    out.clear();
    // The empty list needs its own path, since next_element() expects to stand after a value and
    // the loop starts by reading one.
    if (lexer.peek() == ']') {
        lexer.advance();
        lexer.leave();
        return {};
    }
    for (;;) {
        // A fresh element for each turn, so fields absent from one record cannot keep values from
        // the record before it.
        T element{};
        if (auto r = read_value(lexer, element); !r) return r;
        out.push_back(std::move(element));
        // In [1,2] the first call consumes the comma and yields true, the second consumes the
        // closing bracket and yields false.
        auto more = lexer.next_element(']');
        if (!more) return std::unexpected(more.error());
        if (!*more) break;
    }
    lexer.leave();
    return {};
}

template <class T>
Result<void> read_map(Lexer& lexer, std::map<std::string, T>& out) {
    if (lexer.peek() != '{') return std::unexpected(invalid_type(lexer, "a map"));
    if (auto entered = lexer.enter(); !entered) return entered;
    lexer.advance();
    out.clear();
    if (lexer.peek() == '}') {
        lexer.advance();
        lexer.leave();
        return {};
    }
    for (;;) {
        if (lexer.peek() != '"') return std::unexpected(lexer.error("key must be a string"));
        auto key = lexer.read_string();
        if (!key) return std::unexpected(key.error());
        if (auto colon = lexer.expect_colon(); !colon) return colon;
        T value{};
        if (auto r = read_value(lexer, value); !r) return r;
        // Assigning over an existing entry makes the last one win: {"a":1,"a":2} leaves a at 2.
        // Records differ and refuse a repeated key.
        out.insert_or_assign(std::move(*key), std::move(value));
        auto more = lexer.next_element('}');
        if (!more) return std::unexpected(more.error());
        if (!*more) break;
    }
    lexer.leave();
    return {};
}

// Tries the fields in schema order and reads the value into the one whose key is equal. matched
// stays false for an unknown key, which tells the caller that the value is still unread. A
// repeated key sets matched too, but returns an error without reading the value.
template <class T, std::size_t... I>
Result<void> read_field_by_key(Lexer& lexer, T& out, std::string_view key, std::array<bool, sizeof...(I)>& seen,
                               bool& matched, std::index_sequence<I...>) {
    constexpr auto& fields = Schema<T>::fields;
    Result<void> result{};
    auto try_one = [&](auto index) {
        // std::get needs a constant index, so it is taken from the type of the argument rather
        // than from its value.
        constexpr std::size_t i = decltype(index)::value;
        if (matched || std::get<i>(fields).key != key) return;
        matched = true;
        if (seen[i]) {
            result = std::unexpected(lexer.error("duplicate field `" + std::string(key) + "`"));
            return;
        }
        seen[i] = true;
        result = read_value(lexer, out.*(std::get<i>(fields).member));
    };
    (try_one(std::integral_constant<std::size_t, I>{}), ...);
    return result;
}

// Runs after the closing brace, when seen is final. Only the first missing field in schema order
// is reported.
template <class T, std::size_t... I>
Result<void> check_missing(Lexer& lexer, const std::array<bool, sizeof...(I)>& seen, std::index_sequence<I...>) {
    constexpr auto& fields = Schema<T>::fields;
    Result<void> result{};
    auto check_one = [&](auto index) {
        constexpr std::size_t i = decltype(index)::value;
        using Member = std::remove_cvref_t<decltype(std::declval<T&>().*(std::get<i>(fields).member))>;
        // Optional and defaulted members may be absent; they simply keep what value-initialisation
        // of the record gave them.
        if (!result || seen[i] || is_optional<Member>::value || std::get<i>(fields).defaulted) return;
        result = std::unexpected(lexer.error("missing field `" + std::string(std::get<i>(fields).key) + "`"));
    };
    (check_one(std::integral_constant<std::size_t, I>{}), ...);
    return result;
}

// Expects the lexer at the opening brace, with enter() already done by read_record(), which also
// does the leave().
template <class T>
Result<void> read_object_shape(Lexer& lexer, T& out) {
    constexpr std::size_t n = field_count<T>();
    std::array<bool, n> seen{};
    lexer.advance();  // '{'
    if (lexer.peek() == '}') {
        lexer.advance();
    } else {
        for (;;) {
            if (lexer.peek() != '"') return std::unexpected(lexer.error("key must be a string"));
            auto key = lexer.read_string();
            if (!key) return std::unexpected(key.error());
            if (auto colon = lexer.expect_colon(); !colon) return colon;
            bool matched = false;
            auto r = read_field_by_key(lexer, out, *key, seen, matched, std::make_index_sequence<n>{});
            if (!r) return r;
            if (!matched) {
                // The value of an unknown key must still be consumed to reach the next comma, and
                // its syntax is checked on the way.
                if (auto skipped = lexer.skip_value(); !skipped) return skipped;
            }
            auto more = lexer.next_element('}');
            if (!more) return std::unexpected(more.error());
            if (!*more) break;
        }
    }
    return check_missing<T>(lexer, seen, std::make_index_sequence<n>{});
}

// Reads elements by position into the fields in schema order. Once closed is set, the remaining
// fields read nothing and are only checked for being defaulted. With two required fields, [1] sets
// closed after the first, and the second reports invalid length 1, expected a struct with 2
// elements.
template <class T, std::size_t... I>
Result<void> read_array_shape(Lexer& lexer, T& out, std::index_sequence<I...>) {
    constexpr auto& fields = Schema<T>::fields;
    constexpr std::size_t n = sizeof...(I);
    lexer.advance();  // '['
    std::size_t read = 0;
    bool closed = false;
    Result<void> result{};
    auto read_one = [&](auto index) {
        constexpr std::size_t i = decltype(index)::value;
        if (!result || closed) {
            // Being optional is not enough to be left out here, unlike in the object shape: such a
            // member needs an explicit null unless it is also defaulted.
            if (result && closed && !std::get<i>(fields).defaulted) {
                result = std::unexpected(
                    lexer.error("invalid length " + std::to_string(read) + ", expected " +
                                length_expectation(Schema<T>::name, n)));
            }
            return;
        }
        // Only the first field can meet a closing bracket before its value; after later commas
        // next_element() has already dealt with it.
        if (i == 0 && lexer.peek() == ']') {
            lexer.advance();
            closed = true;
            if (!std::get<i>(fields).defaulted) {
                result = std::unexpected(lexer.error("invalid length 0, expected " +
                                                     length_expectation(Schema<T>::name, n)));
            }
            return;
        }
        if (auto r = read_value(lexer, out.*(std::get<i>(fields).member)); !r) {
            result = r;
            return;
        }
        ++read;
        // The last field does not ask for a next element, so that the code after the fold can tell
        // a proper end from surplus input.
        if (i + 1 < n) {
            auto more = lexer.next_element(']');
            if (!more) {
                result = std::unexpected(more.error());
                return;
            }
            closed = !*more;
        }
    };
    (read_one(std::integral_constant<std::size_t, I>{}), ...);
    if (!result) return result;
    if (closed) return {};
    // All fields read: the array must end here.
    const char next = lexer.peek();
    // For two fields, [1,2] ends here, [1,2,] is a trailing comma, and [1,2,3] gives trailing
    // characters.
    if (next == ']') {
        lexer.advance();
        return {};
    }
    if (next == ',') {
        lexer.advance();
        if (lexer.peek() == ']') return std::unexpected(lexer.error("trailing comma"));
        return std::unexpected(lexer.error("trailing characters"));
    }
    if (lexer.at_end()) return std::unexpected(lexer.error("EOF while parsing a list"));
    return std::unexpected(lexer.error("trailing characters"));
}

template <class T>
Result<void> read_record(Lexer& lexer, T& out) {
    const char next = lexer.peek();
    if (next != '{' && next != '[') {
        return std::unexpected(invalid_type(lexer, struct_expectation(Schema<T>::name)));
    }
    if (auto entered = lexer.enter(); !entered) return entered;
    Result<void> r = next == '{' ? read_object_shape(lexer, out)
                                 : read_array_shape(lexer, out, std::make_index_sequence<field_count<T>()>{});
    // On failure the depth stays raised, which does no harm because the error goes up to read()
    // and the Lexer is dropped.
    if (r) lexer.leave();
    return r;
}

template <class T>
Result<void> read_value(Lexer& lexer, T& out) {
    if constexpr (is_optional<T>::value) {
        // No other JSON value starts with n, so one byte is enough to choose; read_null() still
        // checks the whole word.
        if (lexer.peek() == 'n') {
            out.reset();
            return lexer.read_null();
        }
        // The inner value is read apart and moved in only on success, so a failed read does not
        // touch out.
        typename T::value_type inner{};
        if (auto r = read_value(lexer, inner); !r) return r;
        out = std::move(inner);
        return {};
    } else if constexpr (is_vector<T>::value) {
        return read_list(lexer, out);
    } else if constexpr (is_map<T>::value) {
        return read_map(lexer, out);
    } else if constexpr (std::is_same_v<T, std::string>) {
        auto text = read_text(lexer);
        if (!text) return std::unexpected(text.error());
        out = std::move(*text);
        return {};
    } else if constexpr (std::is_same_v<T, double>) {
        auto number = read_double(lexer);
        if (!number) return std::unexpected(number.error());
        out = *number;
        return {};
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        auto number = read_signed(lexer);
        if (!number) return std::unexpected(number.error());
        out = *number;
        return {};
    } else if constexpr (std::is_unsigned_v<T> && std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        // The limit passed here makes the narrowing cast below lossless. bool is excluded from
        // this branch because the standard traits count it as an unsigned integral type.
        auto number = read_unsigned(lexer, std::numeric_limits<T>::max(), integer_name<T>());
        if (!number) return std::unexpected(number.error());
        out = static_cast<T>(*number);
        return {};
    } else if constexpr (described_enum<T>) {
        constexpr auto& names = EnumSchema<T>::names;
        auto index = read_variant(lexer, names.data(), names.size());
        if (!index) return std::unexpected(index.error());
        // The index becomes the enumerator itself, so names must list the enumerators in value
        // order, starting at 0.
        out = static_cast<T>(*index);
        return {};
    } else {
        // Depends on T, so it fires only for a type that no earlier branch accepts.
        static_assert(described<T>, "a JSON field type needs a Schema or EnumSchema");
        return read_record(lexer, out);
    }
}

template <class T>
void write_value(std::string& out, const T& value);

// Every field is written, in schema order, including those that hold a default. A record with tier
// 3 and division 1 becomes {"tier":3,"division":1}.
template <class T, std::size_t... I>
void write_record(std::string& out, const T& value, std::index_sequence<I...>) {
    constexpr auto& fields = Schema<T>::fields;
    out += '{';
    auto write_one = [&](auto index) {
        constexpr std::size_t i = decltype(index)::value;
        if (i > 0) out += ',';
        write_string(out, std::get<i>(fields).key);
        out += ':';
        write_value(out, value.*(std::get<i>(fields).member));
    };
    (write_one(std::integral_constant<std::size_t, I>{}), ...);
    out += '}';
}

template <class T>
void write_value(std::string& out, const T& value) {
    if constexpr (is_optional<T>::value) {
        // An empty optional keeps its key and gets null, which read_value() turns back into no
        // value.
        if (value) write_value(out, *value);
        else out += "null";
    } else if constexpr (is_vector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) out += ',';
            first = false;
            write_value(out, element);
        }
        out += ']';
    } else if constexpr (std::is_same_v<T, std::string>) {
        write_string(out, value);
    } else if constexpr (std::is_same_v<T, double>) {
        write_double(out, value);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        write_signed(out, value);
    } else if constexpr (std::is_unsigned_v<T> && std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        write_unsigned(out, value);
    } else if constexpr (described_enum<T>) {
        // The value serves directly as an index, so it must lie in 0..N-1.
        write_string(out, EnumSchema<T>::names[static_cast<std::size_t>(value)]);
    } else {
        // Maps have no branch above, so writing a type that contains one stops the compilation
        // here.
        static_assert(described<T>, "a JSON field type needs a Schema or EnumSchema");
        write_record(out, value, std::make_index_sequence<field_count<T>()>{});
    }
}

}  // namespace detail

// Reads one value of type T from the whole input: after it only whitespace.
// Never returns a partly read value.
template <class T>
Result<T> read(std::string_view input) {
    Lexer lexer(input);
    // Value-initialisation supplies the defaults that absent optional and defaulted fields rely
    // on.
    T value{};
    if (auto r = detail::read_value(lexer, value); !r) return std::unexpected(r.error());
    // Checked before returning, so valid JSON followed by further text is an error and not a
    // value.
    if (auto end = lexer.finish(); !end) return std::unexpected(end.error());
    return value;
}

template <class T>
void write_to(std::string& out, const T& value) {
    // Appends without clearing, so the caller can build a larger text around the value.
    detail::write_value(out, value);
}

template <class T>
std::string write(const T& value) {
    std::string out;
    detail::write_value(out, value);
    return out;
}

}  // namespace zendrift::domain::json

#include "core/view/text_fold.hpp"

#include <array>

#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "domain/text/unicode.hpp"

namespace zendrift::view {

namespace {

// The base letters of U+00E0 to U+00FF; 0 where the character stays.
constexpr std::array<char, 32> latin1_base{
    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
    0,   'n', 'o', 'o', 'o', 'o', 'o', 0,   0,   'u', 'u', 'u', 'u', 'y', 0,   'y',
};

void append_without_accent(std::string& out, char32_t c) {
    if (c >= 0xE0 && c <= 0xFF && latin1_base[c - 0xE0] != 0) {
        out += latin1_base[c - 0xE0];
        return;
    }
    text::append_utf8(out, c);
}

void append_lower_case(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
        return;
    }
    if (c <= 0xFF) {
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) c += 0x20;
        append_without_accent(out, c);
        return;
    }
    std::array<UChar, 2> source{};
    int32_t length = 0;
    U16_APPEND_UNSAFE(source.data(), length, static_cast<UChar32>(c));
    std::array<UChar, 16> lower{};
    UErrorCode status = U_ZERO_ERROR;
    // One character at a time and the root locale: no context rule (final
    // sigma) and no language rule (Turkish dotless i).
    const int32_t lower_length = u_strToLower(lower.data(), lower.size(), source.data(), length, "", &status);
    if (U_FAILURE(status)) {
        text::append_utf8(out, c);
        return;
    }
    for (int32_t i = 0; i < lower_length;) {
        UChar32 unit = 0;
        U16_NEXT(lower.data(), i, lower_length, unit);
        append_without_accent(out, static_cast<char32_t>(unit));
    }
}

}  // namespace

std::string fold_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const text::CodePoint cp = text::decode_at(text, pos);
        if (cp.valid) append_lower_case(out, cp.value);
        else out.append(text.substr(pos, cp.length));
        pos += cp.length;
    }
    return out;
}

std::string folded_query(std::string_view query) {
    const std::string folded = fold_text(query);
    return std::string(text::trim_white_space(folded));
}

bool folded_name_contains(std::string_view name, std::string_view folded_query) {
    if (folded_query.empty()) return true;
    return fold_text(name).find(folded_query) != std::string::npos;
}

bool name_matches_query(std::string_view name, std::string_view query) {
    return folded_name_contains(name, folded_query(query));
}

}  // namespace zendrift::view

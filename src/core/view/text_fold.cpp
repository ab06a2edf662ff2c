/*
 * Folds text to lower case without Latin-1 accents, so that names can be sorted and searched
 * regardless of either. Each decoded character is lowered first and then stripped, as the accent
 * table holds only small letters. Search folds both name and query and looks for a substring.
 */
#include "core/view/text_fold.hpp"

#include <array>

#include "domain/text/unicode.hpp"

namespace zendrift::view {

namespace {

// The base letters of U+00E0 to U+00FF; 0 where the character stays.
constexpr std::array<char, 32> latin1_base{
    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
    0,   'n', 'o', 'o', 'o', 'o', 'o', 0,   0,   'u', 'u', 'u', 'u', 'y', 0,   'y',
};

void append_without_accent(std::string& out, char32_t c) {
    // U+00E9 is entry 9, 'e'; U+00E6 has entry 0 and is kept.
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
        // Latin-1 capitals lie 0x20 below their small letters; U+00D7 is the multiplication sign.
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) c += 0x20;
        append_without_accent(out, c);
        return;
    }
    // One character at a time: no context rule (final sigma) applies.
    for (const char32_t mapped : text::lower_case(c)) append_without_accent(out, mapped);
}

}  // namespace

std::string fold_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const text::CodePoint cp = text::decode_at(text, pos);
        // Invalid bytes are copied unchanged.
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

// The query must already be folded; an empty one matches every name.
bool folded_name_contains(std::string_view name, std::string_view folded_query) {
    if (folded_query.empty()) return true;
    return fold_text(name).find(folded_query) != std::string::npos;
}

bool name_matches_query(std::string_view name, std::string_view query) {
    return folded_name_contains(name, folded_query(query));
}

}  // namespace zendrift::view

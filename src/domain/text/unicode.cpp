/*
 * Decodes, checks, trims, repairs and re-encodes text, with decode_at at the centre. Trimming,
 * prefix search and UTF-8 repair all advance by the length it reports, which is at least 1 even
 * for bad input, so their loops end. simdjson gives the quick verdict on a whole string, and ICU
 * supplies the character properties and case mappings. Both lossy converters write replacements
 * through append_utf8.
 */
#include "domain/text/unicode.hpp"

#include <array>

#include <simdjson.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace zendrift::text {

namespace {

constexpr char32_t replacement = 0xFFFD;

// u_strToUpper and u_strToLower.
using CaseMapping = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// ICU's string functions work on UTF-16, so the code point is encoded, mapped and decoded again.
// It takes at most two units, which is what the unchecked append macro needs room for.
std::u32string map_case(char32_t c, CaseMapping mapping) {
    std::array<UChar, 2> source{};
    int32_t length = 0;
    U16_APPEND_UNSAFE(source.data(), length, static_cast<UChar32>(c));
    std::array<UChar, 16> mapped{};
    // ICU functions do nothing when handed a status that already holds a failure, so it must start
    // as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    // "" is the root locale; one code point leaves no context to apply.
    const int32_t mapped_length = mapping(mapped.data(), mapped.size(), source.data(), length, "", &status);
    // A result too long for the buffer also counts as a failure. This check has to precede the
    // loop, since the reported length could then exceed the array.
    if (U_FAILURE(status)) return std::u32string(1, c);
    std::u32string out;
    // U16_NEXT moves i by one or two units itself.
    for (int32_t i = 0; i < mapped_length;) {
        UChar32 unit = 0;
        U16_NEXT(mapped.data(), i, mapped_length, unit);
        out += static_cast<char32_t>(unit);
    }
    return out;
}

bool in_range(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    // An empty view may hold a null pointer, so it is answered without calling simdjson.
    return bytes.empty() || simdjson::validate_utf8(bytes.data(), bytes.size());
}

std::size_t valid_utf8_prefix(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return bytes.size();
    // Only ill-formed input walks: the check above keeps the common case fast.
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const CodePoint cp = decode_at(bytes, pos);
        if (!cp.valid) break;
        pos += cp.length;
    }
    return pos;
}

// The lead byte fixes the length and the top bits, and each further byte adds six. E2 82 AC starts
// with 2, becomes 0x82, then 0x20AC.
CodePoint decode_at(std::string_view utf8, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[pos + i]); };
    const std::size_t available = utf8.size() - pos;
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1, true};

    std::size_t needed = 0;
    char32_t value = 0;
    // The allowed range of the second byte excludes overlong forms, surrogates
    // and values above U+10FFFF (Unicode table 3-7).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong forms. They end in the last branch with stray
    // continuation bytes and F5 to FF, each a bad sequence of one byte.
    if (in_range(lead, 0xC2, 0xDF)) {
        needed = 1;
        value = lead & 0x1F;
    } else if (in_range(lead, 0xE0, 0xEF)) {
        needed = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (in_range(lead, 0xF0, 0xF4)) {
        needed = 3;
        value = lead & 0x07;
        // F0 with a second byte below 90 would encode a value under U+10000; F4 with one above 8F
        // would start at U+110000.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {replacement, 1, false};
    }

    for (std::size_t i = 1; i <= needed; ++i) {
        // The maximal valid prefix counts as one ill-formed sequence.
        if (i >= available) return {replacement, i, false};
        const unsigned char next = byte(i);
        const bool ok = i == 1 ? in_range(next, low, high) : in_range(next, 0x80, 0xBF);
        // The offending byte is not consumed: E2 82 41 reports length 2, and the next step decodes
        // 41 as "A".
        if (!ok) return {replacement, i, false};
        value = (value << 6) | (next & 0x3F);
    }
    return {value, needed + 1, true};
}

bool is_white_space(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

bool is_uppercase(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE);
}

std::string_view trim_white_space(std::string_view utf8) {
    // begin at the full size means that no character to keep has been found yet. The scan runs
    // forward over the whole text, moving end past each kept character: "  a b " gives begin 2 and
    // end 5, so inner spaces stay.
    std::size_t begin = utf8.size();
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const CodePoint cp = decode_at(utf8, pos);
        if (!cp.valid || !is_white_space(cp.value)) {
            if (begin == utf8.size()) begin = pos;
            end = pos + cp.length;
        }
        pos += cp.length;
    }
    if (begin >= end) return utf8.substr(0, 0);
    return utf8.substr(begin, end - begin);
}

void append_utf8(std::string& out, char32_t c) {
    // Replacing these values first means that only encodable ones reach the branches below.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = replacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u32string upper_case(char32_t c) { return map_case(c, u_strToUpper); }

std::u32string lower_case(char32_t c) { return map_case(c, u_strToLower); }

std::string utf8_lossy(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
    std::string out;
    // Only a first estimate, as a single bad byte grows into the three bytes of U+FFFD.
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const CodePoint cp = decode_at(bytes, pos);
        if (cp.valid) out.append(bytes.substr(pos, cp.length));
        else append_utf8(out, replacement);
        pos += cp.length;
    }
    return out;
}

std::string utf16_lossy(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        // The bounds test must stand before the read of the next unit.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            append_utf8(out, unit);  // a lone surrogate becomes U+FFFD
        }
    }
    return out;
}

}  // namespace zendrift::text

#include "core/view/labels.hpp"

#include <array>

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "domain/text/unicode.hpp"
#include "core/view/catalog_lookup.hpp"

namespace zendrift::view {

namespace {

std::string_view division_numeral(std::uint8_t division) {
    static constexpr std::array<std::string_view, 7> numerals{"", "I", "II", "III", "IV", "V", "VI"};
    return division < numerals.size() ? numerals[division] : std::string_view{};
}

// Everything before the trailing White_Space characters.
std::string without_trailing_white_space(std::string text) {
    const std::string_view trimmed = text::trim_white_space(text);
    const std::size_t end =
        trimmed.empty() ? 0 : static_cast<std::size_t>(trimmed.data() - text.data()) + trimmed.size();
    text.resize(end);
    return text;
}

bool is_letter_or_number(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

std::string upper_case(char32_t c) {
    std::array<UChar, 2> source{};
    int32_t length = 0;
    U16_APPEND_UNSAFE(source.data(), length, static_cast<UChar32>(c));
    std::array<UChar, 16> upper{};
    UErrorCode status = U_ZERO_ERROR;
    // "" is the root locale: no language-specific mapping.
    const int32_t upper_length = u_strToUpper(upper.data(), upper.size(), source.data(), length, "", &status);
    std::string out;
    if (U_FAILURE(status)) {
        text::append_utf8(out, c);
        return out;
    }
    for (int32_t i = 0; i < upper_length;) {
        UChar32 unit = 0;
        U16_NEXT(upper.data(), i, upper_length, unit);
        text::append_utf8(out, static_cast<char32_t>(unit));
    }
    return out;
}

}  // namespace

std::string rank_label(std::span<const domain::RankTier> ranks, const std::optional<domain::Badge>& badge) {
    if (!badge) return {};
    const domain::RankTier* rank = find_rank(ranks, badge->tier);
    if (!rank) return {};
    return without_trailing_white_space(fmt::format("{} {}", rank->name, division_numeral(badge->division)));
}

std::string initial(std::string_view name) {
    for (std::size_t pos = 0; pos < name.size();) {
        const text::CodePoint cp = text::decode_at(name, pos);
        if (cp.valid && is_letter_or_number(cp.value)) return upper_case(cp.value);
        pos += cp.length;
    }
    return {};
}

}  // namespace zendrift::view

/*
 * Builds a rank's label and an avatar's initial, each an empty string when there is nothing to
 * show. Trimming, letter tests and case mapping go by Unicode, not ASCII.
 */
#include "core/view/labels.hpp"

#include <array>

#include <fmt/format.h>
#include <unicode/uchar.h>

#include "domain/text/unicode.hpp"
#include "core/view/catalog_lookup.hpp"

namespace zendrift::view {

namespace {

std::string_view division_numeral(std::uint8_t division) {
    // The empty entry at 0 lets the division serve as the index; 0 and anything above 6 give no
    // numeral.
    static constexpr std::array<std::string_view, 7> numerals{"", "I", "II", "III", "IV", "V", "VI"};
    return division < numerals.size() ? numerals[division] : std::string_view{};
}

// Everything before the trailing White_Space characters.
std::string without_trailing_white_space(std::string text) {
    const std::string_view trimmed = text::trim_white_space(text);
    // `trimmed` views into `text`, so its offset plus its length is the end to keep: " Ab " gives
    // 1 + 2 = 3, leading space included.
    const std::size_t end =
        trimmed.empty() ? 0 : static_cast<std::size_t>(trimmed.data() - text.data()) + trimmed.size();
    text.resize(end);
    return text;
}

bool is_letter_or_number(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

std::string upper_case(char32_t c) {
    std::string out;
    for (const char32_t mapped : text::upper_case(c)) text::append_utf8(out, mapped);
    return out;
}

}  // namespace

std::string rank_label(std::span<const domain::RankTier> ranks, const std::optional<domain::Badge>& badge) {
    if (!badge) return {};
    const domain::RankTier* rank = find_rank(ranks, badge->tier);
    if (!rank) return {};
    // Without a numeral the format ends in a space, which the trim removes.
    return without_trailing_white_space(fmt::format("{} {}", rank->name, division_numeral(badge->division)));
}

std::string initial(std::string_view name) {
    for (std::size_t pos = 0; pos < name.size();) {
        const text::CodePoint cp = text::decode_at(name, pos);
        if (cp.valid && is_letter_or_number(cp.value)) return upper_case(cp.value);
        // Steps over symbols and invalid bytes alike: "[x]7" gives "X".
        pos += cp.length;
    }
    return {};
}

}  // namespace zendrift::view

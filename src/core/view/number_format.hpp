#pragma once
// Numbers as the interface shows them, in the format of the interface
// language. Written by our own code: locale libraries use U+202F in French
// where the interface wants U+00A0.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zendrift::view {

struct NumberFormat {
    std::string_view group_separator;
    std::string_view decimal_separator;
    std::string_view percent_suffix;

    bool operator==(const NumberFormat&) const = default;
};

inline constexpr NumberFormat french_format{"\u00A0", ",", "\u00A0%"};
inline constexpr NumberFormat english_format{",", ".", "%"};

// A number format that can be chosen once; until then it reads as French.
class NumberFormatCell {
public:
    // "en" selects English, any other value or none French. Only the first
    // call has an effect; it returns whether this call set the cell.
    bool set_from_language(std::optional<std::string_view> language) noexcept;
    const NumberFormat& get() const noexcept;

private:
    std::atomic<const NumberFormat*> format_{nullptr};
};

// The process-wide cell, set by start-up from the stored language.
NumberFormatCell& process_number_format() noexcept;
inline bool set_number_format(std::optional<std::string_view> language) noexcept {
    return process_number_format().set_from_language(language);
}
inline const NumberFormat& number_format() noexcept { return process_number_format().get(); }

// An exact quotient of two counts. Shown through it, a tie such as 23 / 40
// rounds away from zero, which its nearest double (just below) would not.
struct Ratio {
    std::uint64_t numerator = 0;
    std::uint64_t denominator = 1;

    double value() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }
    bool operator==(const Ratio&) const = default;
};

// The digits grouped by three from the right with the format's separator.
std::string format_count(std::uint32_t count, const NumberFormat& format);
inline std::string format_count(std::uint32_t count) { return format_count(count, number_format()); }

// A count as a row's number, which QML reads as a 32-bit integer: past its
// largest value it stays there.
inline std::int32_t saturated_count(std::uint32_t count) {
    constexpr auto largest = static_cast<std::uint32_t>(INT32_MAX);
    return count > largest ? INT32_MAX : static_cast<std::int32_t>(count);
}

// Exactly `decimals` digits after `separator`: round(value × 10^decimals) ÷
// 10^decimals computed in doubles, halves away from zero, so 0.35 gives 0.4.
// NaN, inf and -inf are written as such.
std::string format_decimal(double value, std::uint8_t decimals, std::string_view separator);
// Rounded half away from zero on the exact quotient. A zero denominator gives
// inf, or NaN for 0 / 0.
std::string format_decimal(Ratio value, std::uint8_t decimals, std::string_view separator);

// The ratio (0.5 is half) as a percentage with one decimal: format_decimal of
// ratio × 100 for a double.
std::string format_percent(double ratio, const NumberFormat& format);
std::string format_percent(Ratio ratio, const NumberFormat& format);
inline std::string format_percent(double ratio) { return format_percent(ratio, number_format()); }
inline std::string format_percent(Ratio ratio) { return format_percent(ratio, number_format()); }

// Average kills, deaths and assists as "k / d / a" with one decimal each; "—"
// without them.
using KdaAverages = std::array<double, 3>;
using KdaRatios = std::array<Ratio, 3>;
std::string format_kda(const std::optional<KdaAverages>& averages, const NumberFormat& format);
std::string format_kda(const std::optional<KdaRatios>& averages, const NumberFormat& format);
inline std::string format_kda(const std::optional<KdaAverages>& averages) {
    return format_kda(averages, number_format());
}
inline std::string format_kda(const std::optional<KdaRatios>& averages) {
    return format_kda(averages, number_format());
}

// The text of a table cell that has no value.
inline constexpr std::string_view no_value = "\u2014";

}  // namespace zendrift::view

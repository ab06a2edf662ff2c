/*
 * Writes counts, decimals, percentages and KDA lines in the number format of the process. Doubles
 * are rounded in floating point, while a Ratio is divided digit by digit in integers, so its
 * rounding is exact; both paths meet in the decimal_text overloads. The format sits in one shared
 * atomic cell that the first language choice fixes, and until then French applies. A choice made
 * after texts were written does not change those texts.
 */
#include "core/view/number_format.hpp"

#include <cmath>
#include <string>
#include <type_traits>

#include <fmt/format.h>

namespace zendrift::view {

namespace {

// `__extension__` keeps pedantic builds from warning about the non-standard 128-bit type.
__extension__ typedef unsigned __int128 u128;

// A non-negative number as its decimal digits: `integer` without leading
// zeros (at least one digit), `fraction` truncated, never rounded.
struct Digits {
    std::string integer;
    std::string fraction;
};

// Long division: 2/3 with a count of 4 gives integer "0" and fraction "6666". The denominator must
// not be zero, which the caller checks.
Digits quotient_digits(u128 numerator, std::uint64_t denominator, std::size_t count) {
    Digits digits;
    u128 whole = numerator / denominator;
    u128 remainder = numerator % denominator;
    // Runs at least once, so a whole part of zero still gives the digit "0".
    do {
        digits.integer.insert(digits.integer.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
        whole /= 10;
    } while (whole != 0);
    digits.fraction.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        remainder *= 10;  // remainder < denominator < 2^64, so no overflow
        digits.fraction += static_cast<char>('0' + static_cast<int>(remainder / denominator));
        remainder %= denominator;
    }
    return digits;
}

// Multiplies by 10^places by moving the point (the percentages).
void shift_point(Digits& digits, std::size_t places) {
    if (digits.fraction.size() < places) digits.fraction.append(places - digits.fraction.size(), '0');
    // Moving "0" and "6666" by two places gives "066" and "66"; the leading zero is then stripped,
    // leaving "66".
    digits.integer += digits.fraction.substr(0, places);
    digits.fraction.erase(0, places);
    const auto first = digits.integer.find_first_not_of('0');
    // When all digits are zero, everything but the last one goes, so the integer part is never
    // empty.
    digits.integer.erase(0, first == std::string::npos ? digits.integer.size() - 1 : first);
}

// Rounds half away from zero to `decimals` digits and writes the result.
std::string render(Digits digits, bool negative, std::uint8_t decimals, std::string_view separator) {
    // Pads until the digit at index `decimals` exists, as the rounding below reads it.
    if (digits.fraction.size() <= decimals) digits.fraction.append(decimals + 1 - digits.fraction.size(), '0');
    // One truncated digit is enough to decide: 5 or more means the rest is at least half, whatever
    // follows.
    const bool round_up = digits.fraction[decimals] >= '5';
    std::string kept = digits.integer + digits.fraction.substr(0, decimals);
    // The carry runs leftwards through the nines and may add a digit: 99.96 at one decimal keeps
    // "999", which becomes "1000" and is written as 100 and 0.
    if (round_up) {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) kept.insert(kept.begin(), '1');
        else ++kept[i - 1];
    }
    // Measured after the carry, so an added digit falls to the integer part.
    const std::size_t integer_length = kept.size() - decimals;
    std::string out;
    // A value that rounds to zero is written without a sign: "-0,0" tells nothing.
    if (negative && kept.find_first_not_of('0') != std::string::npos) out += '-';
    out.append(kept, 0, integer_length);
    if (decimals > 0) {
        out += separator;
        out.append(kept, integer_length, std::string::npos);
    }
    return out;
}

std::string non_finite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-inf" : "inf";
}

// round(x × 10^d) ÷ 10^d in doubles, as the interface has always shown them:
// 0.35 gives 0.4 although its exact binary value lies just below the half.
std::string decimal_text(double value, std::uint8_t decimals, std::string_view separator) {
    if (!std::isfinite(value)) return non_finite(value);
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // From 2^52 on nothing is left below the point to round, and the product may overflow.
    const double rounded = std::fabs(scaled) < 0x1p52 ? std::round(scaled) / scale : value;
    std::string text;
    // A value that rounds to zero is written without a sign: "-0,0" tells nothing.
    if (rounded != 0.0 && std::signbit(rounded)) text += '-';
    // The absolute value is formatted because the sign, if wanted, is already in `text`. The
    // output has a plain point whatever the locale, which is then swapped for the separator.
    std::string digits = fmt::format("{:.{}f}", std::fabs(rounded), decimals);
    if (const auto point = digits.find('.'); point != std::string::npos) digits.replace(point, 1, separator);
    return text + digits;
}

std::string decimal_text(Ratio value, std::uint8_t decimals, std::size_t shift, std::string_view separator) {
    // Answers as a division of doubles would, and keeps a zero denominator away from the integer
    // division, which would be undefined.
    if (value.denominator == 0) return value.numerator == 0 ? "NaN" : "inf";
    // Asks for the digits the shift uses up, those shown, and one more to round by. As a
    // percentage at one decimal, 2/3 takes four digits, 0.6666, becomes 66.66 and is written as 66
    // and 7.
    Digits digits = quotient_digits(value.numerator, value.denominator, decimals + 1u + shift);
    shift_point(digits, shift);
    return render(std::move(digits), false, decimals, separator);
}

template <class Value>
std::string kda_text(const std::optional<std::array<Value, 3>>& averages, const NumberFormat& format) {
    if (!averages) return std::string(no_value);
    const auto& [kills, deaths, assists] = *averages;
    const auto sep = format.decimal_separator;
    // Decided at compile time, since the Ratio overload also takes a shift, here 0 because these
    // are no percentages.
    if constexpr (std::is_same_v<Value, double>) {
        return fmt::format("{} / {} / {}", decimal_text(kills, 1, sep), decimal_text(deaths, 1, sep),
                           decimal_text(assists, 1, sep));
    } else {
        return fmt::format("{} / {} / {}", decimal_text(kills, 1, 0, sep), decimal_text(deaths, 1, 0, sep),
                           decimal_text(assists, 1, 0, sep));
    }
}

}  // namespace

bool NumberFormatCell::set_from_language(std::optional<std::string_view> language) noexcept {
    // Only the exact text "en" selects English; no language, or a longer tag such as "en-US",
    // selects French.
    const NumberFormat* chosen = language == "en" ? &english_format : &french_format;
    const NumberFormat* unset = nullptr;
    // Swaps only while the cell is null, so of several racing calls one wins and returns true;
    // later ones return false and change nothing.
    return format_.compare_exchange_strong(unset, chosen, std::memory_order_acq_rel);
}

const NumberFormat& NumberFormatCell::get() const noexcept {
    const NumberFormat* format = format_.load(std::memory_order_acquire);
    // Reading before a language is set gives French but does not fix it, so a later choice still
    // takes effect.
    return format ? *format : french_format;
}

NumberFormatCell& process_number_format() noexcept {
    // A local static is built on first use, and the language guarantees that happens once even
    // with several threads.
    static NumberFormatCell cell;
    return cell;
}

std::string format_count(std::uint32_t count, const NumberFormat& format) {
    const std::string digits = fmt::to_string(count);
    std::string out;
    out.reserve(digits.size() + (digits.size() / 3) * format.group_separator.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains: 1234567 gets one before
        // the 2 and one before the 5. The test on `i` keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += format.group_separator;
        out += digits[i];
    }
    return out;
}

std::string format_decimal(double value, std::uint8_t decimals, std::string_view separator) {
    return decimal_text(value, decimals, separator);
}

std::string format_decimal(Ratio value, std::uint8_t decimals, std::string_view separator) {
    return decimal_text(value, decimals, 0, separator);
}

std::string format_percent(double ratio, const NumberFormat& format) {
    // The suffix follows non-finite values too, so callers wanting a placeholder must test for an
    // empty total themselves.
    return decimal_text(ratio * 100.0, 1, format.decimal_separator) + std::string(format.percent_suffix);
}

std::string format_percent(Ratio ratio, const NumberFormat& format) {
    // The shift of 2 does the multiplication by 100 on the digits, so no binary rounding enters as
    // it can in the overload for doubles.
    return decimal_text(ratio, 1, 2, format.decimal_separator) + std::string(format.percent_suffix);
}

std::string format_kda(const std::optional<KdaAverages>& averages, const NumberFormat& format) {
    return kda_text(averages, format);
}

std::string format_kda(const std::optional<KdaRatios>& averages, const NumberFormat& format) {
    return kda_text(averages, format);
}

}  // namespace zendrift::view

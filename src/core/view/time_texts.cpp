/*
 * Turns the gap between two times into a unit and a count by walking a table of rising limits, and
 * a number of seconds into clock text by integer division and remainders.
 */
#include "core/view/time_texts.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include <fmt/format.h>

namespace zendrift::view {

namespace {

struct AgeStep {
    std::uint64_t below;
    std::uint8_t unit;
    std::uint64_t divisor;
};

// Rows must stay in ascending order of their limit, since the first limit above the age wins. An
// age of 7,200 passes the first two rows and gives 7200 / 3600 = 2 in unit 2.
constexpr std::array<AgeStep, 5> age_steps{{
    {60, 0, 0},
    {3'600, 1, 60},
    {86'400, 2, 3'600},
    {2'592'000, 3, 86'400},
    {31'536'000, 4, 2'592'000},
}};

std::int32_t capped(std::uint64_t count) {
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(std::min(count, largest));
}

}  // namespace

RelativeAge relative_age(std::int64_t now, std::int64_t then) {
    // Leaving here keeps the unsigned subtraction below from wrapping round to a huge age.
    if (then >= now) return {};
    // The true difference of two 64-bit values always fits 64 unsigned bits.
    const std::uint64_t age = static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(then);
    for (const AgeStep& step : age_steps) {
        if (age < step.below) return {step.unit, step.divisor == 0 ? 0 : capped(age / step.divisor)};
    }
    return {5, capped(age / 31'536'000)};
}

std::string duration_text(std::uint32_t seconds) {
    if (seconds < 3600) return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
    return fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace zendrift::view

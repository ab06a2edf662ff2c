#include "core/services/meta_filter.hpp"

#include <array>

#include <fmt/format.h>

namespace zendrift::services::meta {

namespace {

constexpr std::array<std::uint32_t, 3> window_days{7, 30, 90};
constexpr std::int64_t seconds_per_day = 86'400;
constexpr std::int64_t seconds_per_hour = 3'600;

// Division toward minus infinity, so a window starting before 1970 still
// rounds down to the hour.
constexpr std::int64_t floor_to_hour(std::int64_t t) {
    std::int64_t hours = t / seconds_per_hour;
    if (t % seconds_per_hour < 0) --hours;
    return hours * seconds_per_hour;
}

}  // namespace

std::optional<api::BadgeBounds> MetaQuery::badge_bounds() const {
    if (!bracket) return std::nullopt;
    return api::BadgeBounds{10u * std::uint32_t{bracket->min_tier}, 10u * std::uint32_t{bracket->max_tier} + 6u};
}

std::uint32_t MetaFilter::days() const {
    // The feature state keeps the index in range; an index out of it reads as 30 days.
    return window < window_days.size() ? window_days[window] : window_days[1];
}

MetaQuery MetaFilter::query(std::int64_t now) const {
    const std::int64_t start = now - std::int64_t{days()} * seconds_per_day;
    return MetaQuery{floor_to_hour(start), bracket};
}

std::string window_key(const MetaFilter& filter) {
    if (!filter.bracket) return fmt::format("{}d/all", filter.days());
    return fmt::format("{}d/tiers-{}-{}", filter.days(), filter.bracket->min_tier, filter.bracket->max_tier);
}

std::string board_key(const MetaFilter& filter) { return "meta/heroes/" + window_key(filter); }

std::string pairs_key(const MetaFilter& filter) { return "meta/pairs/" + window_key(filter); }

}  // namespace zendrift::services::meta

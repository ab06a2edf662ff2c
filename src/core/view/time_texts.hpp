#pragma once
// How long ago something happened and how long it lasted, as the interface
// shows them: an age as a (unit, count) pair that `Labels.relative_time`
// words, and a duration as m:ss or h:mm:ss.

#include <cstdint>
#include <string>

namespace zendrift::view {

// Units: 0 just now, 1 minutes, 2 hours, 3 days, 4 months of 30 days, 5 years
// of 365 days.
struct RelativeAge {
    std::uint8_t unit = 0;
    std::int32_t count = 0;
    bool operator==(const RelativeAge&) const = default;
};

// The age of `then` at `now` (Unix seconds); a time in the future is just
// now, and the count stops at the largest 32-bit value.
RelativeAge relative_age(std::int64_t now, std::int64_t then);

// "59:59" up to 3599 s, "1:00:00" from 3600 s.
std::string duration_text(std::uint32_t seconds);

}  // namespace zendrift::view

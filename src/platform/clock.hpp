#pragma once

#include <cstdint>

namespace zendrift::platform {

// The current Unix time in whole seconds (UTC); 0 when the clock is before 1970.
std::int64_t unix_now();

// The same in whole microseconds.
std::int64_t unix_now_micros();

}  // namespace zendrift::platform

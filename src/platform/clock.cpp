/*
 * Reads the system's real-time clock as whole seconds or microseconds, giving 0 when the read
 * fails or the time lies before 1970.
 */
#include "platform/clock.hpp"

#include <time.h>

namespace zendrift::platform {
namespace {

timespec realtime() {
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) {
        return {};
    }
    return now;
}

}  // namespace

std::int64_t unix_now() {
    const auto now = realtime();
    return now.tv_sec < 0 ? 0 : static_cast<std::int64_t>(now.tv_sec);
}

std::int64_t unix_now_micros() {
    const auto now = realtime();
    if (now.tv_sec < 0) {
        return 0;
    }
    // Fractions are cut off: 2 s and 1,999 ns give 2000001.
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1'000;
}

}  // namespace zendrift::platform

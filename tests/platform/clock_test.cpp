/*
 * Holds unix_now() and unix_now_micros() against the system clock to check that they count seconds
 * and microseconds since the Unix epoch.
 */
#include "platform/clock.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace zendrift::platform {
namespace {

TEST(UnixNow, AgreesWithTheSystemClock) {
    using namespace std::chrono;
    const auto reference = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    const auto now = unix_now();
    const auto micros = unix_now_micros();

    // The clock is read three times, so a second may tick over in between.
    EXPECT_NEAR(static_cast<double>(now), static_cast<double>(reference), 3.0);
    EXPECT_NEAR(static_cast<double>(micros / 1'000'000), static_cast<double>(now), 1.0);
    EXPECT_GT(now, 1'700'000'000);  // after November 2023: seconds, not milliseconds or garbage
}

}  // namespace
}  // namespace zendrift::platform

#pragma once

#include <cstdint>

namespace zendrift::platform {

// 64 bits from the system's random source, for seeding hash maps.
std::uint64_t random_seed();

}  // namespace zendrift::platform

/*
 * Rescans the kernel's status text on every call, up to the first matching line.
 */
#include "own_status.hpp"

#include <fstream>
#include <string>

#include <fmt/format.h>

namespace zendrift::testing_support {

std::int64_t own_status(std::string_view field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = fmt::format("{}:", field);
    std::string line;
    while (std::getline(status, line)) {
        // stoll skips the blanks and stops before the unit: "VmRSS:  2048 kB" gives 2048.
        if (line.starts_with(prefix)) return std::stoll(line.substr(prefix.size()));
    }
    return -1;
}

}  // namespace zendrift::testing_support

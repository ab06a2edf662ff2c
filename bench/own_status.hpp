#pragma once
// The figures the kernel keeps of this process.

#include <cstdint>
#include <string_view>

namespace zendrift::testing_support {

// A field of /proc/self/status: kB for the memory ones (VmRSS, VmHWM,
// RssAnon), a count for Threads; -1 when it is not there.
std::int64_t own_status(std::string_view field);

}  // namespace zendrift::testing_support

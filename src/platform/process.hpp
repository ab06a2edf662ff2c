#pragma once

#include <sys/types.h>

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace zendrift::platform {

// Starts `program` with `args` as its argument vector (argv[0] is the
// program's path; no shell sees the arguments) and the current environment.
// Only the standard streams are passed on. The caller does not wait: the child
// is reaped in the background once it ends. The id is for logging only, since
// it may be reused once the child has ended.
std::expected<pid_t, std::error_code> spawn_detached(const std::filesystem::path& program,
                                                     const std::vector<std::string>& args);

// How many processors this process may run on: its affinity mask, which a
// container or `taskset` narrows, not every processor of the machine. At
// least 1.
std::size_t usable_cpu_count();

}  // namespace zendrift::platform

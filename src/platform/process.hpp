#pragma once

#include <sys/types.h>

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

}  // namespace zendrift::platform

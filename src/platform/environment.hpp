#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zendrift::platform {

// Looks up one environment variable; std::nullopt when it is not set. Callers
// take it as a parameter so that tests can hand in a controlled environment.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment.
std::optional<std::string> process_env(std::string_view name);

}  // namespace zendrift::platform

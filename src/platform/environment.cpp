/*
 * Copies a variable's value out of the process environment.
 */
#include "platform/environment.hpp"

#include <cstdlib>

namespace zendrift::platform {

std::optional<std::string> process_env(std::string_view name) {
    // getenv needs a terminating null, which a string_view may lack.
    const std::string key(name);
    if (const char* value = std::getenv(key.c_str())) {
        return std::string(value);
    }
    return std::nullopt;
}

}  // namespace zendrift::platform

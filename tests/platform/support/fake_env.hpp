/*
 * Builds an environment lookup from a fixed map, so a test decides which variables exist.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.hpp"

namespace zendrift::test {

// An environment holding exactly the given variables.
inline platform::EnvLookup fake_env(std::map<std::string, std::string, std::less<>> variables) {
    // The lambda owns the map, so the lookup stays valid after this function returns.
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        if (auto found = variables.find(name); found != variables.end()) {
            return found->second;
        }
        return std::nullopt;
    };
}

}  // namespace zendrift::test

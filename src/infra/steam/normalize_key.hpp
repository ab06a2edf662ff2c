#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zendrift::steam {

// The one rule for a user's Steam Web API key, wherever it comes from: trimmed
// of Unicode White_Space at both ends, and none when nothing is left.
std::optional<std::string> normalize_key(std::optional<std::string_view> key);

}  // namespace zendrift::steam

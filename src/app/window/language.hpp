#pragma once
// Which compiled interface language the window starts in.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zendrift::app {

inline constexpr int FRENCH = 0;
inline constexpr int ENGLISH = 1;

// The system's first preferred language against the compiled names ("" for
// French, "en"): an exact match, else the part before "-", "_" or "@";
// without a match, French.
int system_language_index(std::span<const std::string> preferred);

// A stored language decides ("en" English, any other text French); only
// without one does the system's preference count.
int interface_language_index(const std::optional<std::string>& stored, std::span<const std::string> preferred);

}  // namespace zendrift::app

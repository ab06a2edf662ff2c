#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zendrift::log {

// The text printed when start-up fails: "Error: " and the context, then, when
// there are causes, a blank line, "Caused by:" and the causes outermost first
// (one cause indented by four blanks; several numbered from 0). Ends with a
// line break.
std::string format_error_report(std::string_view context, const std::vector<std::string>& causes);

}  // namespace zendrift::log

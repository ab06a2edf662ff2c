#pragma once
// What the benchmarks' figures share: the median, and the one line of
// figures a session run in a process of its own prints for its parent.
//
//   std::printf("%s peak_kib=%lld pages=%d\n", FIGURES.data(), peak, pages);   // in the session
//   if (line.starts_with(FIGURES)) figures = parse_figures(line);             // in its parent

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zendrift::testing_support {

// The middle value, or the mean of the two middle ones; 0 of none.
double median(std::vector<double> values);

// What a line of figures begins with.
inline constexpr std::string_view FIGURES = "session figures:";

// The `name=number` items of a line that begins with FIGURES.
std::map<std::string, double> parse_figures(std::string_view line);

}  // namespace zendrift::testing_support

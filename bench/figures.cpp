/*
 * Reduces a set of values to its median and reads a session's line of figures back into a map by
 * name.
 */
#include "figures.hpp"

#include <algorithm>
#include <cstdlib>

namespace zendrift::testing_support {

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // Of 1, 2, 3, 4 `middle` is 2, giving (2 + 3) / 2 = 2.5; of three values it is 1, the second.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::map<std::string, double> parse_figures(std::string_view line) {
    std::map<std::string, double> values;
    if (!line.starts_with(FIGURES)) return values;
    std::string_view rest = line.substr(FIGURES.size());
    constexpr std::string_view blanks = " \n";
    while (!rest.empty()) {
        // Nothing found is npos, as after the closing newline; the min cuts that to what is left,
        // so the loop runs out.
        rest.remove_prefix(std::min(rest.find_first_not_of(blanks), rest.size()));
        const std::size_t end = std::min(rest.find_first_of(blanks), rest.size());
        const std::string_view item = rest.substr(0, end);
        if (const std::size_t equals = item.find('='); equals != std::string_view::npos) {
            const std::string number(item.substr(equals + 1));
            values[std::string(item.substr(0, equals))] = std::strtod(number.c_str(), nullptr);
        }
        rest.remove_prefix(end);
    }
    return values;
}

}  // namespace zendrift::testing_support

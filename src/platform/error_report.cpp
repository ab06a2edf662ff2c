/*
 * Builds the start-up failure text in one string, keeping causes of several lines aligned under
 * their first line.
 */
#include "platform/error_report.hpp"

#include <fmt/format.h>

#include <iterator>

namespace zendrift::log {
namespace {

// Every further line of a cause starts where its first line's text started.
void append_indented(std::string& out, std::string_view cause, std::string_view indent) {
    while (true) {
        const auto newline = cause.find('\n');
        // With no line break left, newline is npos and substr takes the rest.
        out += cause.substr(0, newline);
        if (newline == std::string_view::npos) {
            return;
        }
        out += '\n';
        out += indent;
        cause.remove_prefix(newline + 1);
    }
}

}  // namespace

std::string format_error_report(std::string_view context, const std::vector<std::string>& causes) {
    std::string report = "Error: ";
    report += context;
    if (!causes.empty()) {
        report += "\n\nCaused by:";
        // A single cause "a\nb" becomes two lines, each indented by four blanks, with no number.
        if (causes.size() == 1) {
            report += "\n    ";
            append_indented(report, causes.front(), "    ");
        } else {
            for (std::size_t number = 0; number < causes.size(); ++number) {
                // Five columns for the number plus ": " make seven, the width of the indent below.
                fmt::format_to(std::back_inserter(report), "\n{:>5}: ", number);
                append_indented(report, causes[number], "       ");
            }
        }
    }
    report += '\n';
    return report;
}

}  // namespace zendrift::log

/*
 * Checks the text that format_error_report builds from a context and its causes by comparing whole
 * strings. One table covers no cause, one cause and several; a second test covers the number
 * column once it needs two digits.
 */
#include "platform/error_report.hpp"

#include <gtest/gtest.h>

namespace zendrift::log {
namespace {

struct ReportCase {
    const char* name;
    std::string context;
    // Outermost cause first. An empty list leaves out the whole "Caused by:" section.
    std::vector<std::string> causes;
    std::string expected;
};

TEST(ErrorReport, ListsTheCausesOutermostFirst) {
    // Further lines of a cause start where its text starts: after four blanks without a number,
    // after seven behind "    1: ".
    const ReportCase cases[] = {
        {"no cause", "the window could not be created", {}, "Error: the window could not be created\n"},
        {"one cause is indented by four blanks",
         "cannot open /home/ana/.local/share/zendrift/zendrift.sqlite",
         {"the database has schema version 3 but this build only knows up to 1"},
         "Error: cannot open /home/ana/.local/share/zendrift/zendrift.sqlite\n"
         "\n"
         "Caused by:\n"
         "    the database has schema version 3 but this build only knows up to 1\n"},
        {"several causes are numbered from 0",
         "cannot open /d/zendrift.sqlite",
         {"cannot access /d", "Not a directory"},
         "Error: cannot open /d/zendrift.sqlite\n"
         "\n"
         "Caused by:\n"
         "    0: cannot access /d\n"
         "    1: Not a directory\n"},
        {"a multi-line single cause keeps its indentation",
         "the interface stopped unexpectedly",
         {"first line\nsecond line"},
         "Error: the interface stopped unexpectedly\n\nCaused by:\n    first line\n    second line\n"},
        {"a multi-line numbered cause lines up with its text",
         "x",
         {"outer", "inner\nmore"},
         "Error: x\n\nCaused by:\n    0: outer\n    1: inner\n       more\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(format_error_report(c.context, c.causes), c.expected);
    }
}

TEST(ErrorReport, RightAlignsNumbersOfTwoDigits) {
    // Eleven causes get the numbers 0 to 10, the smallest list with a two-digit number.
    std::vector<std::string> causes(11, "c");
    const auto report = format_error_report("x", causes);
    // The line break in front pins the indent: four blanks before 9, three before 10.
    EXPECT_NE(report.find("\n    9: c\n   10: c\n"), std::string::npos) << report;
}

}  // namespace
}  // namespace zendrift::log

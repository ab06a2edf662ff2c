#pragma once
// Runs a program as a child with exactly the given environment and gathers
// its standard error stream and exit status.

#include <filesystem>
#include <map>
#include <string>

namespace zendrift::testing_support {

struct ChildOutcome {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string error_output;
};

ChildOutcome run_child(const std::filesystem::path& program, const std::map<std::string, std::string>& environment);

}  // namespace zendrift::testing_support

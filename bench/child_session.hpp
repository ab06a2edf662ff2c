#pragma once
// This benchmark again as a child process, for what must not start from
// the heap this process left: a session, or the stand-ins it talks to.
//
//   std::optional<ChildSession> child = spawn_self({"--session"});
//   close(child->to_child);   // nothing to say to it
//   ... read child->from_child until it ends, then waitpid(child->pid, ...)

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace zendrift::testing_support {

struct ChildSession {
    pid_t pid = -1;
    int to_child = -1;    // the write end of its standard input
    int from_child = -1;  // the read end of its standard output
};

// Runs this program with `arguments` after its own path, with this
// process's environment; its standard error passes through.
std::optional<ChildSession> spawn_self(const std::vector<std::string>& arguments);

}  // namespace zendrift::testing_support

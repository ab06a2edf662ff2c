/*
 * Starts a program with posix_spawn, its standard error joined to a pipe, reads that pipe to its
 * end and only then collects the exit status. A failure to open the pipe or to spawn gives the
 * untouched outcome: status -1 and no text.
 */
#include "app/support/child_process.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <vector>

namespace zendrift::testing_support {

ChildOutcome run_child(const std::filesystem::path& program, const std::map<std::string, std::string>& environment) {
    ChildOutcome outcome;
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return outcome;

    std::vector<std::string> entries;
    for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    // Pointers are taken only once entries is full, since a push_back that reallocates would leave
    // earlier ones dangling.
    for (auto& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = program.string();
    std::array<char*, 2> argv{path.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    if (spawned != 0) {
        ::close(pipe_ends[0]);
        return outcome;
    }
    std::array<char, 4096> buffer;
    ssize_t got = 0;
    // Zero comes once no write end is open, the parent's own copy included.
    while ((got = ::read(pipe_ends[0], buffer.data(), buffer.size())) > 0) {
        outcome.error_output.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(pipe_ends[0]);
    int wait_status = 0;
    ::waitpid(child, &wait_status, 0);
    // A child ended by a signal keeps -1.
    if (WIFEXITED(wait_status)) outcome.status = WEXITSTATUS(wait_status);
    return outcome;
}

}  // namespace zendrift::testing_support

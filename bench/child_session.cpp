/*
 * Starts the running executable again with two pipes as its standard input and output, and hands
 * the caller the parent's end of each. The caller then has both descriptors to close and the
 * process to wait for.
 */
#include "child_session.hpp"

#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

extern char** environ;

namespace zendrift::testing_support {

std::optional<ChildSession> spawn_self(const std::vector<std::string>& arguments) {
    std::error_code error;
    std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error) return std::nullopt;
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `words`, which must stay unchanged until the spawn.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int input[2];
    int output[2];
    if (pipe(input) != 0) return std::nullopt;
    if (pipe(output) != 0) {
        close(input[0]);
        close(input[1]);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // Closed after the dup2s: a child still holding the write end of its own input would never
    // read to its end.
    for (const int end : {input[0], input[1], output[0], output[1]}) posix_spawn_file_actions_addclose(&actions, end);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // If the parent kept the output's write end, its reads would not end when the child exits.
    close(input[0]);
    close(output[1]);
    if (spawned != 0) {
        close(input[1]);
        close(output[0]);
        return std::nullopt;
    }
    return ChildSession{.pid = pid, .to_child = input[1], .from_child = output[0]};
}

}  // namespace zendrift::testing_support

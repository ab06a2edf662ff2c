#include "platform/process.hpp"

#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <thread>

extern char** environ;

namespace zendrift::platform {
namespace {

std::error_code errno_code(int value) { return {value, std::generic_category()}; }

class SpawnSetup {
public:
    SpawnSetup() = default;
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup() {
        if (actions_ready_) {
            posix_spawn_file_actions_destroy(&actions_);
        }
        if (attributes_ready_) {
            posix_spawnattr_destroy(&attributes_);
        }
    }

    int prepare() {
        if (int rc = posix_spawn_file_actions_init(&actions_); rc != 0) {
            return rc;
        }
        actions_ready_ = true;
        // Descriptors opened without O_CLOEXEC elsewhere (libraries, sockets,
        // the database) must not leak into a program that outlives us.
        if (int rc = posix_spawn_file_actions_addclosefrom_np(&actions_, 3); rc != 0) {
            return rc;
        }
        if (int rc = posix_spawnattr_init(&attributes_); rc != 0) {
            return rc;
        }
        attributes_ready_ = true;
        // The child starts with default signal handling and nothing blocked,
        // whatever our threads changed (an ignored SIGPIPE, for one).
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        if (int rc = posix_spawnattr_setsigmask(&attributes_, &none); rc != 0) {
            return rc;
        }
        if (int rc = posix_spawnattr_setsigdefault(&attributes_, &all); rc != 0) {
            return rc;
        }
        return posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
    bool actions_ready_ = false;
    bool attributes_ready_ = false;
};

}  // namespace

std::expected<pid_t, std::error_code> spawn_detached(const std::filesystem::path& program,
                                                     const std::vector<std::string>& args) {
    SpawnSetup setup;
    if (int rc = setup.prepare(); rc != 0) {
        return std::unexpected(errno_code(rc));
    }

    std::string program_text = program.string();
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(program_text.data());
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    // glibc reports a failed exec (missing file, no permission) here too.
    if (int rc = posix_spawn(&pid, program_text.c_str(), setup.actions(), setup.attributes(),
                             argv.data(), environ);
        rc != 0) {
        return std::unexpected(errno_code(rc));
    }

    // posix_spawn cannot double-fork, and changing SIGCHLD would be a
    // process-wide side effect, so a small thread waits for this one child.
    // It blocks only in waitpid for that pid and ends when the child does.
    try {
        std::thread([pid] {
            while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the child stays a zombie until we exit: harmless.
    }
    return pid;
}

std::size_t usable_cpu_count() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        if (count > 0) return static_cast<std::size_t>(count);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace zendrift::platform

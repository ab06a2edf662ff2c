#include "platform/process.hpp"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/support/temp_folder.hpp"

namespace zendrift::platform {
namespace {

using namespace std::chrono_literals;

// The child writes under a temporary name and renames, so the file appears whole.
constexpr const char* write_first_argument = R"(printf %s "$1" > "$2.part" && mv "$2.part" "$2")";

bool wait_for(const std::filesystem::path& path) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Polls: nothing tells when the child has written the file.
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

TEST(SpawnDetached, PassesEveryArgumentVerbatimWithoutAShell) {
    test::TempFolder folder;
    const auto out = folder / "out";
    const auto trap = folder / "trap";
    const std::string argument = "two  words;  'quoted' \"double\" $HOME `id` $(touch " + trap.string() +
                                 ") | & > < * \\ end";

    const auto pid = spawn_detached("/bin/sh", {"-c", write_first_argument, "sh", argument, out.string()});
    ASSERT_TRUE(pid) << pid.error().message();
    EXPECT_GT(*pid, 0);

    ASSERT_TRUE(wait_for(out));
    EXPECT_EQ(test::read_file(out), argument);
    EXPECT_FALSE(std::filesystem::exists(trap));
}

TEST(SpawnDetached, PassesOnlyTheStandardStreams) {
    test::TempFolder folder;
    const auto out = folder / "out";
    // A descriptor opened without close-on-exec, as a library might leave one.
    const int leaked = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaked, 0);
    constexpr int high = 57;
    ASSERT_EQ(::dup2(leaked, high), high);
    ::close(leaked);

    const auto pid = spawn_detached(
        "/bin/sh", {"-c", R"(if [ -e /dev/fd/57 ]; then r=open; else r=closed; fi; [ -e /dev/fd/0 ] && r="$r+stdin"; )"
                          R"(printf %s "$r" > "$1.part" && mv "$1.part" "$1")",
                    "sh", out.string()});
    ::close(high);
    ASSERT_TRUE(pid) << pid.error().message();

    ASSERT_TRUE(wait_for(out));
    EXPECT_EQ(test::read_file(out), "closed+stdin");
}

TEST(SpawnDetached, ReportsAProgramThatCannotStart) {
    test::TempFolder folder;
    const auto missing = spawn_detached(folder / "no-such-program", {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);

    const auto not_executable = folder / "plain.txt";
    test::write_file(not_executable, "#!/bin/sh\n");
    const auto refused = spawn_detached(not_executable, {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), std::errc::permission_denied);
}

TEST(SpawnDetached, LeavesNoZombieBehind) {
    const auto pid = spawn_detached("/bin/true", {});
    ASSERT_TRUE(pid) << pid.error().message();

    // Once reaped, the child's /proc entry disappears; a zombie keeps it.
    const auto entry = std::filesystem::path("/proc") / std::to_string(*pid);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::filesystem::exists(entry) && std::chrono::steady_clock::now() < deadline) {
        // Polls: nothing tells when the child has been reaped.
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(std::filesystem::exists(entry));
}

// The affinity mask is the calling thread's: narrowed on a thread of the
// test's own, as `taskset` narrows a whole process.
TEST(UsableCpuCount, FollowsTheAffinityMaskNotTheMachine) {
    std::size_t narrowed = 0;
    std::size_t whole = 0;
    std::thread([&] {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
        whole = usable_cpu_count();
        int first = 0;
        while (!CPU_ISSET(first, &allowed)) ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
        narrowed = usable_cpu_count();
    }).join();
    EXPECT_EQ(narrowed, 1u);
    EXPECT_GE(whole, narrowed);
}

}  // namespace
}  // namespace zendrift::platform

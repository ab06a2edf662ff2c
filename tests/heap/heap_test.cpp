/*
 * Checks that after use_huge_pages_for_heap the blocks of the main thread and of a second one come
 * from the [heap] mapping, and that the kernel has been advised to back it with huge pages. The
 * evidence is read from /proc/self/smaps, parsed into Mapping records in which block addresses are
 * looked up. The outcome expected depends on whether the running kernel offers huge pages.
 */
#include "platform/heap.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zendrift::platform {
namespace {

// The range is half open: end is the first address past the mapping. An anonymous mapping has an
// empty name.
struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::string name;
    std::string flags;
};

// Every mapping of /proc/self/smaps, with its VmFlags.
std::vector<Mapping> mappings() {
    std::vector<Mapping> all;
    std::ifstream smaps("/proc/self/smaps");
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "VmFlags:") {
            // Keeps the space before the first flag, so a search for " hg" also matches a flag
            // that comes first.
            if (!all.empty()) std::getline(fields, all.back().flags);
            continue;
        }
        const auto dash = first.find('-');
        // Only a header starts with an address range; the attribute lines start with a word ending
        // in a colon. An empty first word has no dash, so back() is not reached for it.
        if (dash == std::string::npos || first.back() == ':') continue;
        Mapping mapping;
        mapping.start = std::stoull(first.substr(0, dash), nullptr, 16);
        mapping.end = std::stoull(first.substr(dash + 1), nullptr, 16);
        std::string skip;
        fields >> skip >> skip >> skip >> skip;
        std::getline(fields >> std::ws, mapping.name);
        all.push_back(std::move(mapping));
    }
    return all;
}

std::string name_of_mapping_holding(const void* address) {
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    for (const Mapping& mapping : mappings()) {
        if (wanted >= mapping.start && wanted < mapping.end) return mapping.name;
    }
    return {};
}

bool huge_pages_available() {
    std::string enabled;
    std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), enabled);
    // The kernel puts brackets around the mode in force. An unreadable file leaves the text empty
    // and counts as unavailable.
    return !enabled.empty() && enabled.find("[never]") == std::string::npos;
}

TEST(Heap, EveryThreadAllocatesFromOneHeapThatTheKernelMayBackWithHugePages) {
    use_huge_pages_for_heap();

    std::uintptr_t advised = 0;
    std::uintptr_t advised_start = 0;
    for (const Mapping& mapping : mappings()) {
        // Advice on part of the heap splits it into several mappings of the same name, so the
        // largest advised one is taken.
        if (mapping.name == "[heap]" && mapping.flags.find(" hg") != std::string::npos &&
            mapping.end - mapping.start > advised) {
            advised = mapping.end - mapping.start;
            advised_start = mapping.start;
        }
    }
    if (!huge_pages_available()) {
        // Left as glibc has it: nothing advised.
        EXPECT_EQ(advised, 0u);
        return;
    }
    // The whole step ahead of the break, not only what was in use.
    EXPECT_GE(advised, std::uintptr_t{16} << 20);
    // A block too big for what was freed before comes from where the huge
    // pages begin, not from small pages below them.
    const std::unique_ptr<char[]> block(new char[256 << 10]);
    EXPECT_GE(reinterpret_cast<std::uintptr_t>(block.get()), advised_start);
    EXPECT_EQ(name_of_mapping_holding(block.get()), "[heap]");

    std::string other_name;
    // By default glibc may serve a second thread from an arena outside [heap]. The join also
    // orders the write of other_name before the read below.
    std::thread([&] {
        const std::unique_ptr<char[]> there(new char[512]);
        other_name = name_of_mapping_holding(there.get());
    }).join();
    EXPECT_EQ(other_name, "[heap]");
}

}  // namespace
}  // namespace zendrift::platform

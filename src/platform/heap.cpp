#include "platform/heap.hpp"

// Any C library header says which C library this is.
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define ZENDRIFT_HUGE_HEAP 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <string>
#endif

namespace zendrift::platform {

#ifdef ZENDRIFT_HUGE_HEAP
namespace {

constexpr int HEAP_STEP = 32 << 20;

// The size of a transparent huge page, or 0 where the kernel gives none.
std::uintptr_t huge_page_size() {
    std::string enabled;
    std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), enabled);
    if (enabled.empty() || enabled.find("[never]") != std::string::npos) return 0;
    std::string size;
    std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size"), size);
    std::uintptr_t bytes = 0;
    std::from_chars(size.data(), size.data() + size.size(), bytes);
    // A power of two, or the alignment below means nothing.
    return bytes != 0 && (bytes & (bytes - 1)) == 0 ? bytes : 0;
}

// The bounds of the heap, the mappings the break moves.
bool heap_bounds(std::uintptr_t& start, std::uintptr_t& end) {
    std::ifstream maps("/proc/self/maps");
    bool found = false;
    for (std::string line; std::getline(maps, line);) {
        if (!line.ends_with("[heap]")) continue;
        const char* const stop = line.data() + line.size();
        std::uintptr_t low = 0;
        std::uintptr_t high = 0;
        auto [dash, failed] = std::from_chars(line.data(), stop, low, 16);
        if (failed != std::errc() || dash == stop || *dash != '-') return false;
        if (std::from_chars(dash + 1, stop, high, 16).ec != std::errc()) return false;
        start = found ? std::min(start, low) : low;
        end = found ? std::max(end, high) : high;
        found = true;
    }
    return found;
}

}  // namespace

void use_huge_pages_for_heap() {
    const std::uintptr_t page = huge_page_size();
    if (page == 0) return;
    // Other threads would each get a heap of their own, which grows in small steps.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_TOP_PAD, HEAP_STEP);
    // Small blocks until the break moves: the heap then has the whole step
    // ahead of it, untouched, and keeps it when they are freed.
    void* const before = sbrk(0);
    std::array<void*, 8> blocks{};
    std::size_t taken = 0;
    while (taken < blocks.size() && sbrk(0) == before) blocks[taken++] = std::malloc(64 << 10);
    for (std::size_t index = 0; index < taken; ++index) std::free(blocks[index]);
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    if (!heap_bounds(start, end)) return;
    const std::uintptr_t first = (start + page - 1) & ~(page - 1);
    const std::uintptr_t last = end & ~(page - 1);
    // Pages already touched stay small; the kernel backs the rest as it is reached.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
#else
void use_huge_pages_for_heap() {}
#endif

}  // namespace zendrift::platform

#include "platform/heap.hpp"

// Any C library header says which C library this is.
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define ZENDRIFT_HUGE_HEAP 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#endif

namespace zendrift::platform {

#ifdef ZENDRIFT_HUGE_HEAP
namespace {

constexpr int HEAP_STEP = 32 << 20;
constexpr int MAP_APART = 8 << 20;
// Room below a huge page boundary for the header of the heap's free end.
constexpr std::uintptr_t HEADER_ROOM = 64;

// The block below the first huge page of the heap, never used.
void* lead = nullptr;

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

void apply() {
    const std::uintptr_t page = huge_page_size();
    if (page == 0) return;
    // Other threads would each get a heap of their own, which grows in small steps.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_TOP_PAD, HEAP_STEP);
    // Setting the step stops glibc from raising this as big blocks are freed:
    // it is set where it would come to, so that the window's backing store
    // and the decoded pictures come from the heap, not from fresh small pages
    // each time.
    mallopt(M_MMAP_THRESHOLD, MAP_APART);
    // One block from the start of what is left at the heap's end to just
    // below the first huge page boundary past the break, kept for good. Its
    // pages are never touched, so it costs addresses only; taking it makes
    // the break move by the whole step, and all that is written near the
    // boundary is the header of what is left, in the page below it. The
    // heap goes on from the boundary, and the kernel backs it in huge pages.
    const auto old_end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t top = old_end - mallinfo2().keepcost;
    const std::uintptr_t boundary = (std::max(top + 4096, old_end) + HEADER_ROOM + page - 1) & ~(page - 1);
    const std::size_t chunk = boundary - HEADER_ROOM - top;
    if (chunk >= static_cast<std::size_t>(MAP_APART)) return;
    // A chunk holds the request and its own size word.
    void* const block = std::malloc(chunk - sizeof(std::size_t));
    if (reinterpret_cast<std::uintptr_t>(block) != top + 2 * sizeof(std::size_t)) {
        // Not from the heap's end: a block freed before had room for it.
        std::free(block);
        return;
    }
    lead = block;
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(page - 1);
    if (last > boundary) madvise(reinterpret_cast<void*>(boundary), last - boundary, MADV_HUGEPAGE);
}

}  // namespace

void use_huge_pages_for_heap() {
    static const bool applied = (apply(), true);
    static_cast<void>(applied);
}
#else
void use_huge_pages_for_heap() {}
#endif

}  // namespace zendrift::platform

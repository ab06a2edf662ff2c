#include "platform/heap_trim.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

// The C library's own allocation calls: a sanitizer's malloc keeps a heap of
// its own, which the trim does not see, so these reach the C library's heap
// in every build.
extern "C" void* __libc_malloc(std::size_t bytes);
extern "C" void __libc_free(void* block);

namespace zendrift::platform {
namespace {

TEST(HeapTrim, GivesBackWhatWasFreedBeneathABlockStillInUse) {
    // Below the mapping threshold, so from the heap; 64 MiB in all.
    constexpr std::size_t block = 64 * 1024;
    constexpr std::size_t count = 1024;
    std::vector<char*> blocks;
    for (std::size_t index = 0; index < count; ++index) {
        auto* taken = static_cast<char*>(__libc_malloc(block));
        ASSERT_NE(taken, nullptr);
        std::memset(taken, 1, block);
        blocks.push_back(taken);
    }
    // The last one stays in use at the heap's top, so free() gives nothing back itself.
    for (std::size_t index = 0; index + 1 < count; ++index) __libc_free(blocks[index]);
    const HeapTrim trim = trim_heap();
    __libc_free(blocks.back());
    EXPECT_GT(trim.resident_before_bytes, 0);
    EXPECT_GE(trim.given_back_bytes(), std::int64_t{48} * 1024 * 1024)
        << trim.resident_before_bytes << " -> " << trim.resident_after_bytes;
}

}  // namespace
}  // namespace zendrift::platform

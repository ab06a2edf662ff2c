#include "platform/heap_trim.hpp"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/address_sanitizer.hpp"

namespace zendrift::platform {
namespace {

TEST(HeapTrim, GivesBackWhatWasFreedBeneathABlockStillInUse) {
    if (ZENDRIFT_ADDRESS_SANITIZER) GTEST_SKIP() << "the sanitizer's allocator keeps a heap of its own";
    // Below the mapping threshold, so from the heap; 64 MiB in all.
    constexpr std::size_t block = 64 * 1024;
    constexpr std::size_t count = 1024;
    std::vector<char*> blocks;
    for (std::size_t index = 0; index < count; ++index) {
        auto* taken = static_cast<char*>(std::malloc(block));
        ASSERT_NE(taken, nullptr);
        std::memset(taken, 1, block);
        blocks.push_back(taken);
    }
    // The last one stays in use at the heap's top, so free() gives nothing back itself.
    for (std::size_t index = 0; index + 1 < count; ++index) std::free(blocks[index]);
    const HeapTrim trim = trim_heap();
    std::free(blocks.back());
    EXPECT_GT(trim.resident_before_bytes, 0);
    EXPECT_GE(trim.given_back_bytes(), std::int64_t{48} * 1024 * 1024)
        << trim.resident_before_bytes << " -> " << trim.resident_after_bytes;
}

}  // namespace
}  // namespace zendrift::platform

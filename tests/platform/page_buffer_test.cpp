#include "platform/page_buffer.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>

#include <gtest/gtest.h>

namespace zendrift::platform {
namespace {

// Whether the first page at `address` is mapped in this process.
bool mapped(void* address) {
    unsigned char resident = 0;
    errno = 0;
    return mincore(address, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), &resident) == 0 || errno != ENOMEM;
}

TEST(PageBuffer, GivesZeroedMemoryAndReturnsItToTheSystemWithItsLastOwner) {
    constexpr std::size_t bytes = 3 * 1024 * 1024 + 5;
    PageBuffer first(bytes);
    ASSERT_TRUE(first);
    ASSERT_EQ(first.size(), bytes);
    const std::span<std::uint8_t> memory(static_cast<std::uint8_t*>(first.data()), bytes);
    EXPECT_TRUE(std::all_of(memory.begin(), memory.end(), [](std::uint8_t byte) { return byte == 0; }));
    memory.front() = 1;
    memory.back() = 2;
    void* const address = first.data();

    PageBuffer moved(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(moved.data(), address);
    PageBuffer kept;
    kept = std::move(moved);
    EXPECT_FALSE(moved);
    ASSERT_TRUE(mapped(address));
    EXPECT_EQ(static_cast<std::uint8_t*>(kept.data())[0], 1);
    EXPECT_EQ(static_cast<std::uint8_t*>(kept.data())[bytes - 1], 2);

    // Replaced by another buffer, the pages go at once.
    kept = PageBuffer(4096);
    EXPECT_FALSE(mapped(address));
    EXPECT_TRUE(mapped(kept.data()));
}

}  // namespace
}  // namespace zendrift::platform

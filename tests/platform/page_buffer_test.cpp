#include "platform/page_buffer.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "platform/address_sanitizer.hpp"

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

#if ZENDRIFT_ADDRESS_SANITIZER

constexpr std::size_t mebibyte = 1024 * 1024;

struct OverflowCase {
    const char* label;
    std::size_t bytes;
    std::size_t past_end;
    bool write;
};

// Within the last page an overflow meets mapped memory and passes silently;
// at a page boundary it meets another mapping or none, which AddressSanitizer
// reports as a SEGV, not as this overflow.
TEST(PageBuffer, OverflowIsReportedByAddressSanitizer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const OverflowCase cases[] = {
        {"write just past the end", 3 * mebibyte + 5, 0, true},
        {"write 100 bytes past the end", 3 * mebibyte + 5, 100, true},
        {"write past a whole number of pages", 3 * mebibyte, 100, true},
        {"read 100 bytes past the end", 3 * mebibyte + 5, 100, false},
    };
    for (const OverflowCase& c : cases) {
        const std::string report =
            std::string("AddressSanitizer: use-after-poison.*") + (c.write ? "WRITE" : "READ") + " of size 1";
        EXPECT_DEATH(
            {
                PageBuffer buffer(c.bytes);
                volatile std::uint8_t* beyond = static_cast<std::uint8_t*>(buffer.data()) + c.bytes + c.past_end;
                if (c.write) {
                    *beyond = 1;
                } else {
                    [[maybe_unused]] const std::uint8_t read = *beyond;
                }
            },
            report)
            << c.label;
    }
}

TEST(PageBuffer, LeavesNoPoisonBehindForTheNextMappingAtItsAddress) {
    constexpr std::size_t bytes = 3 * mebibyte + 5;
    constexpr std::size_t past_end = 100;
    void* const address = PageBuffer(bytes).data();
    // Up to a byte of the former buffer's poisoned tail, within its mapping.
    const std::size_t length = bytes + past_end + 1;
    void* again = mmap(address, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    ASSERT_EQ(again, address);
    static_cast<volatile std::uint8_t*>(again)[bytes + past_end] = 1;
    munmap(again, length);
}

#endif

}  // namespace
}  // namespace zendrift::platform

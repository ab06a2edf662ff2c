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

#if ZENDRIFT_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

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
    std::ptrdiff_t from_start;  // where the touch lands, from data()
    bool write;
};

// The buffer has a poisoned page on either side: a touch within one is
// reported. Past those pages it meets another mapping, which takes it
// silently, or none, which AddressSanitizer reports as a SEGV.
TEST(PageBuffer, OverflowOnEitherSideIsReportedByAddressSanitizer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto page = static_cast<std::ptrdiff_t>(sysconf(_SC_PAGESIZE));
    constexpr std::ptrdiff_t size = 3 * mebibyte + 5;
    constexpr std::ptrdiff_t pages = 3 * mebibyte;
    const OverflowCase cases[] = {
        {"write just past the end", size, size, true},
        {"write 100 bytes past the end", size, size + 100, true},
        {"write past a whole number of pages", pages, pages + 100, true},
        {"write at the far end of the page past the end", pages, pages + page - 1, true},
        {"read 100 bytes past the end", size, size + 100, false},
        {"write one byte before the start", size, -1, true},
        {"write a page before the start", size, -page, true},
        {"read one byte before the start", size, -1, false},
    };
    for (const OverflowCase& c : cases) {
        const std::string report =
            std::string("AddressSanitizer: use-after-poison.*") + (c.write ? "WRITE" : "READ") + " of size 1";
        EXPECT_DEATH(
            {
                PageBuffer buffer(c.bytes);
                volatile std::uint8_t* beside = static_cast<std::uint8_t*>(buffer.data()) + c.from_start;
                if (c.write) {
                    *beside = 1;
                } else {
                    [[maybe_unused]] const std::uint8_t read = *beside;
                }
            },
            report)
            << c.label;
    }
}

// Each case maps where a mapping of the same length was just unmapped, as
// the system does, with the former mapping's poison left over it.
TEST(PageBuffer, LeavesNoPoisonBehindAndTakesNoneOver) {
    constexpr std::size_t bytes = 3 * mebibyte + 5;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    {
        // Up to a byte of a former buffer's poisoned tail, and its front page.
        PageBuffer former(bytes);
        std::uint8_t* const start = static_cast<std::uint8_t*>(former.data()) - page;
        const std::size_t length = page + bytes + 101;
        former = PageBuffer();
        void* again = mmap(start, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE,
                           -1, 0);
        ASSERT_EQ(again, start);
        static_cast<volatile std::uint8_t*>(again)[0] = 1;
        static_cast<volatile std::uint8_t*>(again)[length - 1] = 1;
        munmap(again, length);
    }
    {
        // Other code unmapped its pages under poison.
        const std::size_t length = page + (bytes + page - 1) / page * page + page;
        void* other = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(other, MAP_FAILED);
        ASAN_POISON_MEMORY_REGION(other, length);
        munmap(other, length);
        PageBuffer buffer(bytes);
        ASSERT_EQ(static_cast<std::uint8_t*>(buffer.data()) - page, other);
        const std::span<volatile std::uint8_t> memory(static_cast<volatile std::uint8_t*>(buffer.data()), bytes);
        for (volatile std::uint8_t& byte : memory) byte = 1;
    }
}

#endif

}  // namespace
}  // namespace zendrift::platform

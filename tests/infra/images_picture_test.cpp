/*
 * Checks that a picture made from mapped pages takes them over without copying, shares them with
 * its own copies and is refused when the size does not match.
 */
#include <cstdint>
#include <utility>

#include <gtest/gtest.h>

#include "infra/images/picture.hpp"
#include "platform/page_buffer.hpp"

namespace zendrift::images {
namespace {

TEST(Picture, KeepsMappedPagesAsItsPixelsWhenTheyHoldExactlyItsSize) {
    constexpr std::uint32_t edge = 600;
    platform::PageBuffer pages(std::size_t{edge} * edge * 4);
    static_cast<std::uint8_t*>(pages.data())[5] = 9;
    // Noted before the move, as pages gives up its memory there.
    const void* const address = pages.data();
    const auto picture = Picture::from_pages(edge, edge, std::move(pages));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), edge);
    EXPECT_EQ(picture->height(), edge);
    EXPECT_EQ(picture->rgba().data(), address);
    EXPECT_EQ(picture->rgba().size(), std::size_t{edge} * edge * 4);
    EXPECT_EQ(picture->rgba()[5], 9);
    const Picture copy = *picture;
    EXPECT_TRUE(copy.shares_pixels_with(*picture));

    // First a row too few, 1,440,000 bytes where 1,442,400 are needed, then a single byte too few.
    EXPECT_FALSE(Picture::from_pages(edge, edge + 1, platform::PageBuffer(std::size_t{edge} * edge * 4)));
    EXPECT_FALSE(Picture::from_pages(edge, edge, platform::PageBuffer(std::size_t{edge} * edge * 4 - 1)));
}

}  // namespace
}  // namespace zendrift::images

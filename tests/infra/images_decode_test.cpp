#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "infra/images/decode.hpp"
#include "infra/support/image_encoding.hpp"

namespace zendrift::images {
namespace {

using testing_support::Bytes;

struct ResizeCase {
    std::uint32_t width, height, max_edge, want_width, want_height;
};

class DecodeResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(DecodeResize, ReducesOnlyBeyondTheMaximumEdge) {
    const ResizeCase c = GetParam();
    EXPECT_EQ(reduced_size(c.width, c.height, c.max_edge), (PixelSize{c.want_width, c.want_height}));

    const Bytes png = testing_support::pattern_png(static_cast<int>(c.width), static_cast<int>(c.height));
    const auto picture = decode_now(png, c.max_edge);
    ASSERT_TRUE(picture.has_value()) << picture.error().debug();
    EXPECT_EQ(picture->width(), c.want_width);
    EXPECT_EQ(picture->height(), c.want_height);
    EXPECT_EQ(picture->rgba().size(), std::size_t{c.want_width} * c.want_height * 4);
}

INSTANTIATE_TEST_SUITE_P(Table, DecodeResize,
                         ::testing::Values(ResizeCase{460, 260, 184, 184, 104}, ResizeCase{200, 300, 96, 64, 96},
                                           ResizeCase{97, 96, 96, 96, 95}, ResizeCase{96, 96, 96, 96, 96},
                                           ResizeCase{97, 40, 96, 96, 40}, ResizeCase{200, 5, 100, 100, 3},
                                           ResizeCase{1000, 1, 80, 80, 1}));

TEST(Decode, KeepsAFittingPictureUntouched) {
    const std::vector<std::uint8_t> pixels = testing_support::pattern_rgba(96, 96);
    const auto picture = decode_now(testing_support::encode_png(96, 96, 4, pixels), 96);
    ASSERT_TRUE(picture.has_value()) << picture.error().debug();
    EXPECT_TRUE(std::ranges::equal(picture->rgba(), pixels));
}

TEST(Decode, ExpandsGreyAndMissingAlphaToRgba) {
    std::vector<std::uint8_t> grey(8 * 4);
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(i * 8);
    const auto picture = decode_now(testing_support::encode_png(8, 4, 1, grey), 96);
    ASSERT_TRUE(picture.has_value()) << picture.error().debug();
    const auto rgba = picture->rgba();
    for (std::size_t i = 0; i < grey.size(); ++i) {
        EXPECT_EQ(rgba[i * 4 + 0], grey[i]);
        EXPECT_EQ(rgba[i * 4 + 1], grey[i]);
        EXPECT_EQ(rgba[i * 4 + 2], grey[i]);
        EXPECT_EQ(rgba[i * 4 + 3], 255);
    }
}

TEST(Decode, ScalesSixteenBitGreyToEightBitRgba) {
    // A ramp from 0 to 65535, reduced at 16 bits then scaled down.
    const auto picture = decode_now(testing_support::image_fixture("grey16_200x120.png"), 96);
    ASSERT_TRUE(picture.has_value()) << picture.error().debug();
    EXPECT_EQ(picture->width(), 96u);
    EXPECT_EQ(picture->height(), 58u);
    const auto rgba = picture->rgba();
    std::uint8_t lowest = 255;
    std::uint8_t highest = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        ASSERT_EQ(rgba[i], rgba[i + 1]) << "pixel " << i / 4;
        ASSERT_EQ(rgba[i], rgba[i + 2]) << "pixel " << i / 4;
        ASSERT_EQ(rgba[i + 3], 255) << "pixel " << i / 4;
        lowest = std::min(lowest, rgba[i]);
        highest = std::max(highest, rgba[i]);
    }
    EXPECT_LE(lowest, 2);
    EXPECT_GE(highest, 253);
}

TEST(Decode, ReducesStraightAlphaWithoutDarkFringes) {
    // Opaque white on the left, fully transparent black on the right: a
    // resampler that ignores alpha greys the edge where the two meet.
    const int w = 200;
    const int h = 20;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w / 2; ++x) std::fill_n(&pixels[(static_cast<std::size_t>(y) * w + x) * 4], 4, 255);
    }
    const auto picture = decode_now(testing_support::encode_png(w, h, 4, pixels), 50);
    ASSERT_TRUE(picture.has_value()) << picture.error().debug();
    ASSERT_EQ(picture->width(), 50u);
    const auto rgba = picture->rgba();
    int partly_transparent = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        if (rgba[i + 3] == 0) continue;
        if (rgba[i + 3] < 255) ++partly_transparent;
        EXPECT_GE(rgba[i], 254) << "pixel " << i / 4 << " alpha " << int(rgba[i + 3]);
    }
    EXPECT_GT(partly_transparent, 0) << "the fixture no longer shows an edge";
}

TEST(Decode, ReadsJpeg) {
    const auto picture = decode_now(testing_support::pattern_jpeg(460, 260), 184);
    ASSERT_TRUE(picture.has_value()) << picture.error().debug();
    EXPECT_EQ(picture->width(), 184u);
    EXPECT_EQ(picture->height(), 104u);
    EXPECT_EQ(picture->rgba()[3], 255);
}

struct RefusedCase {
    const char* label;
    Bytes bytes;
    const char* cause;
};

TEST(Decode, RefusesEverythingButPngAndJpeg) {
    Bytes broken_png = testing_support::pattern_png(40, 40);
    broken_png.resize(60);
    Bytes broken_jpeg = testing_support::pattern_jpeg(40, 40);
    broken_jpeg.resize(40);
    const std::vector<RefusedCase> cases{
        {"gif", testing_support::image_fixture("pixel.gif"), "the image format GIF is not supported"},
        {"webp", testing_support::image_fixture("pixel.webp"), "the image format WebP is not supported"},
        {"html", testing_support::image_fixture("error_page.html"), "the image format could not be determined"},
        {"empty", {}, "the image format could not be determined"},
        {"truncated png", broken_png, "PNG: "},
        {"truncated jpeg", broken_jpeg, "JPEG: "},
        {"huge header", testing_support::image_fixture("huge_header_12000x12000.png"), "bytes of memory"},
    };
    for (const RefusedCase& c : cases) {
        const auto result = decode_now(c.bytes, 96);
        ASSERT_FALSE(result.has_value()) << c.label;
        ASSERT_TRUE(result.error().is<InfraError::Image>()) << c.label << ": " << result.error().debug();
        EXPECT_EQ(result.error().display(), "image could not be decoded");
        ASSERT_NE(result.error().source(), nullptr) << c.label;
        EXPECT_NE(result.error().source()->message.find(c.cause), std::string::npos)
            << c.label << ": " << result.error().source()->message;
    }
}

}  // namespace
}  // namespace zendrift::images

/*
 * Feeds encoded pictures to decode_now and checks the RGBA bytes, the sizes and the errors that
 * come back. Most inputs are generated by the encoding helpers, and the rest are fixtures for
 * formats and damage that are awkward to generate. The resize and colour tests look at the pixels,
 * the limit and refusal tests at what is turned away and with which message. The plan tests
 * compare plan_decode, which works out sizes and buffer bytes beforehand, with what decode_now
 * then does. The byte counters used there are shared state, so they are reset before a decode is
 * measured.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "infra/images/decode.hpp"
#include "infra/support/image_encoding.hpp"

namespace zendrift::images {
namespace {

using testing_support::Bytes;

// A source size and the longest edge allowed, with the size expected once the longer edge is
// brought down to it.
struct ResizeCase {
    std::uint32_t width, height, max_edge, want_width, want_height;
};

class DecodeResize : public ::testing::TestWithParam<ResizeCase> {};

// Checks the size calculation alone and then a real decode, so the two cannot drift apart. The
// last check ties the buffer to four bytes per pixel with no row padding.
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

// The shorter edge is rounded to the nearest pixel and kept at 1 or more. 460 × 260 at 184 gives
// 260 · 184 / 460 = 104; 200 × 5 at 100 gives 2.5, rounded up to 3; 1000 × 1 at 80 gives 0.08,
// raised to 1. 97 × 96 is one pixel too wide, so its height falls to 95.
INSTANTIATE_TEST_SUITE_P(Table, DecodeResize,
                         ::testing::Values(ResizeCase{460, 260, 184, 184, 104}, ResizeCase{200, 300, 96, 64, 96},
                                           ResizeCase{97, 96, 96, 96, 95}, ResizeCase{96, 96, 96, 96, 96},
                                           ResizeCase{97, 40, 96, 96, 40}, ResizeCase{200, 5, 100, 100, 3},
                                           ResizeCase{1000, 1, 80, 80, 1}));

// The edge equals the maximum, so no resampling may take place and the bytes must match exactly.
TEST(Decode, KeepsAFittingPictureUntouched) {
    const std::vector<std::uint8_t> pixels = testing_support::pattern_rgba(96, 96);
    const auto picture = decode_now(testing_support::encode_png(96, 96, 4, pixels), 96);
    ASSERT_TRUE(picture.has_value()) << picture.error().debug();
    EXPECT_TRUE(std::ranges::equal(picture->rgba(), pixels));
}

// One grey byte per pixel must become three equal colour bytes and an alpha of 255. 8 × 4 is below
// the maximum edge, so source pixel i stays at output offset i · 4.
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

// The height is 120 · 96 / 200 = 57.6, rounded to 58. The ends of the ramp are checked with a
// margin of 2, because averaging neighbours pulls the extremes inwards. Losing the low or high
// byte of the samples would show up as a range much narrower than 0 to 255, or as unequal
// channels.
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
    // Both ends are needed: a picture that is far too dark would still pass the check on the
    // lowest value alone.
    EXPECT_LE(lowest, 2);
    EXPECT_GE(highest, 253);
}

TEST(Decode, ReducesStraightAlphaWithoutDarkFringes) {
    // Opaque white on the left, fully transparent black on the right: a
    // resampler that ignores alpha greys the edge where the two meet.
    const int w = 200;
    // 200 × 20 shrinks to 50 × 5, four source columns to each output column. The edge at x = 100
    // falls exactly between output columns 24 and 25, so a blended pixel appears only if the
    // filter reaches beyond its own four columns.
    const int h = 20;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        // Sets all four channels of the left half to 255; the right half keeps the zeros of the
        // vector, which are transparent black.
        for (int x = 0; x < w / 2; ++x) std::fill_n(&pixels[(static_cast<std::size_t>(y) * w + x) * 4], 4, 255);
    }
    const auto picture = decode_now(testing_support::encode_png(w, h, 4, pixels), 50);
    ASSERT_TRUE(picture.has_value()) << picture.error().debug();
    ASSERT_EQ(picture->width(), 50u);
    const auto rgba = picture->rgba();
    int partly_transparent = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // A fully transparent pixel shows no colour, so its colour bytes are left unchecked.
        if (rgba[i + 3] == 0) continue;
        if (rgba[i + 3] < 255) ++partly_transparent;
        EXPECT_GE(rgba[i], 254) << "pixel " << i / 4 << " alpha " << int(rgba[i + 3]);
    }
    // Without a blended pixel the colour check above would have nothing to prove.
    EXPECT_GT(partly_transparent, 0) << "the fixture no longer shows an edge";
}

// Pictures of a megapixel and more decode into pages mapped from the system,
// and so does a reduction to 512 px or more, which the picture then keeps.
TEST(Decode, KeepsTheColoursOfAPictureDecodedThroughMappedBuffers) {
    // At 16 bits, half the edge: the encoder takes seconds at 2048² unoptimised.
    const Bytes png = testing_support::gradient_png(2048, 2048, 8);
    const Bytes png16 = testing_support::gradient_png(1024, 1024, 16);
    const Bytes jpeg = testing_support::encode_jpeg(2048, 2048, 4, testing_support::gradient_rgba(2048, 2048));
    // Each row names a source, its edge length, the size asked for and the largest error tolerated
    // in a channel. JPEG gets a wider tolerance because it is lossy. For the 600 px case, 2/8 of
    // 2048 is 512 and too small, so 3/8 gives 768, which is then resampled. The references point
    // to the three buffers above, which outlive the loop.
    const struct {
        const char* label;
        const Bytes& bytes;
        int source_edge;
        std::uint32_t max_edge;
        double tolerance;  // of 255
    } cases[] = {
        {"png reduced to 512", png, 2048, 512, 1},
        {"png reduced to 184", png, 2048, 184, 1},
        {"16-bit png reduced to 512", png16, 1024, 512, 1},
        {"jpeg scaled to 512 on decode", jpeg, 2048, 512, 4},
        {"jpeg scaled to 768 on decode, reduced to 600", jpeg, 2048, 600, 4},
    };
    for (const auto& c : cases) {
        const auto picture = decode_now(c.bytes, c.max_edge);
        ASSERT_TRUE(picture.has_value()) << c.label << ": " << picture.error().debug();
        ASSERT_EQ(picture->width(), c.max_edge) << c.label;
        ASSERT_EQ(picture->height(), c.max_edge) << c.label;
        // Each shown pixel against the gradient where it samples the source.
        const double scale = static_cast<double>(c.source_edge) / c.max_edge;
        // The view points into the picture, which stays alive until the end of this iteration.
        const auto rgba = picture->rgba();
        double worst = 0;
        std::string where = "nowhere";
        for (std::uint32_t y = 0; y < c.max_edge; ++y) {
            for (std::uint32_t x = 0; x < c.max_edge; ++x) {
                // Pixel centres are mapped, not corners. At 2048 to 512 the scale is 4, so output
                // pixel 0 samples at 0.5 · 4 - 0.5 = 1.5, the middle of source pixels 0 to 3.
                // Without the half-pixel terms the expected gradient would be shifted against the
                // decoded one.
                const auto want = testing_support::gradient_at((x + 0.5) * scale - 0.5, (y + 0.5) * scale - 0.5,
                                                               c.source_edge, c.source_edge);
                for (std::size_t channel = 0; channel < 4; ++channel) {
                    const int got = rgba[(std::size_t{y} * c.max_edge + x) * 4 + channel];
                    const double off = std::abs(got - want[channel] * 255);
                    // Only a new worst value gets past here, so the description is formatted
                    // rarely rather than for each channel of up to 360,000 pixels.
                    if (off <= worst) continue;
                    worst = off;
                    where = fmt::format("({}, {}) channel {}: {} for {}", x, y, channel, got, want[channel] * 255);
                }
            }
        }
        // One check per picture reports the worst channel, instead of a failure for each pixel
        // that is off.
        EXPECT_LE(worst, c.tolerance) << c.label << ", worst at " << where;
    }
}

// Each case is a 2 × 1 picture unless it says otherwise, with the RGBA bytes it must give.
struct PngLayoutCase {
    const char* label;
    // The initialisers below give width, height, bit depth, PNG colour type and the packed rows,
    // then optionally the palette, the tRNS bytes and whether the picture is interlaced.
    testing_support::RawPng png;
    std::vector<std::uint8_t> want;
};

// Low-depth grey is stretched to the full range: in 2 bits, 3 becomes 255 and 1 becomes 85. A tRNS
// entry for grey or RGB names the one colour that turns transparent, in 16-bit samples, while for
// a palette it lists alphas by index. The 16-bit case tells scaling from dropping the low byte:
// 0xFF00 / 257 rounds to 254, whereas its high byte alone would give 255.
std::vector<PngLayoutCase> png_layout_cases() {
    using Rows = std::vector<std::vector<std::uint8_t>>;
    // 11 × 9 is larger than the 8 × 8 tile of Adam7 interlacing, so all seven passes carry pixels;
    // a 2 × 1 picture would leave most of them empty.
    const std::vector<std::uint8_t> pattern = testing_support::pattern_rgba(11, 9);
    Rows pattern_rows;
    // A row is 11 pixels of four bytes, hence the 44.
    for (std::size_t y = 0; y < 9; ++y) pattern_rows.emplace_back(pattern.begin() + y * 44, pattern.begin() + (y + 1) * 44);
    return {
        {"grey 1 bit", {2, 1, 1, 0, Rows{{0b1000'0000}}}, {255, 255, 255, 255, 0, 0, 0, 255}},
        {"grey 2 bits", {2, 1, 2, 0, Rows{{0b1101'0000}}}, {255, 255, 255, 255, 85, 85, 85, 255}},
        {"grey 4 bits", {2, 1, 4, 0, Rows{{0xF5}}}, {255, 255, 255, 255, 85, 85, 85, 255}},
        {"grey with tRNS", {2, 1, 8, 0, Rows{{0x40, 0x80}}, {}, {0x00, 0x40}}, {64, 64, 64, 0, 128, 128, 128, 255}},
        {"grey and alpha", {2, 1, 8, 4, Rows{{10, 20, 30, 40}}}, {10, 10, 10, 20, 30, 30, 30, 40}},
        {"RGB", {2, 1, 8, 2, Rows{{1, 2, 3, 4, 5, 6}}}, {1, 2, 3, 255, 4, 5, 6, 255}},
        {"RGB with tRNS", {2, 1, 8, 2, Rows{{1, 2, 3, 4, 5, 6}}, {}, {0, 4, 0, 5, 0, 6}}, {1, 2, 3, 255, 4, 5, 6, 0}},
        {"palette of 2 bits", {2, 1, 2, 3, Rows{{0b0001'0000}}, {255, 0, 0, 0, 0, 255}}, {255, 0, 0, 255, 0, 0, 255, 255}},
        {"palette with tRNS", {2, 1, 8, 3, Rows{{0, 1}}, {255, 0, 0, 0, 0, 255}, {128}}, {255, 0, 0, 128, 0, 0, 255, 255}},
        {"RGBA of 16 bits",
         {2, 1, 16, 6, Rows{{0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80, 0xFF, 0xFF, 0x12, 0x34, 0x00, 0x7F, 0xFF, 0x00, 0x00, 0x01}}},
         {255, 0, 128, 255, 18, 0, 254, 0}},
        {"interlaced 11 × 9", {11, 9, 8, 6, pattern_rows, {}, {}, true}, pattern},
    };
}

// The widest case is 11 pixels, far below 96, so nothing is resampled and the bytes can be
// compared exactly.
TEST(Decode, ExpandsEveryPngLayoutToRgba) {
    for (const PngLayoutCase& c : png_layout_cases()) {
        const auto picture = decode_now(testing_support::encode_raw_png(c.png), 96);
        ASSERT_TRUE(picture.has_value()) << c.label << ": " << picture.error().debug();
        EXPECT_EQ(picture->width(), c.png.width) << c.label;
        EXPECT_TRUE(std::ranges::equal(picture->rgba(), c.want)) << c.label;
    }
}

// JPEG has no alpha channel, so the decoder has to supply 255 itself. The height follows from 260
// · 184 / 460 = 104.
TEST(Decode, ReadsJpeg) {
    const auto picture = decode_now(testing_support::pattern_jpeg(460, 260), 184);
    ASSERT_TRUE(picture.has_value()) << picture.error().debug();
    EXPECT_EQ(picture->width(), 184u);
    EXPECT_EQ(picture->height(), 104u);
    EXPECT_EQ(picture->rgba()[3], 255);
}

// With black at 128, the cyan byte 200 gives 200 · 128 / 255, about 100, for red. Black at 0 makes
// the pixel black whatever the other channels hold.
TEST(Decode, TurnsCmykJpegIntoRgb) {
    // Inverted CMYK as Adobe stores it: each colour is its channel times black.
    const struct {
        std::uint8_t c, m, y, k;
        int r, g, b;
    } cases[] = {{200, 100, 50, 255, 200, 100, 50}, {200, 100, 50, 128, 100, 50, 25}, {255, 255, 255, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> cmyk;
        // A picture of one flat colour loses very little to JPEG, which lets the first pixel speak
        // for the rest within a tolerance of 3.
        for (int i = 0; i < 16 * 16; ++i) cmyk.insert(cmyk.end(), {c.c, c.m, c.y, c.k});
        const auto picture = decode_now(testing_support::encode_cmyk_jpeg(16, 16, cmyk), 96);
        ASSERT_TRUE(picture.has_value()) << picture.error().debug();
        const auto rgba = picture->rgba();
        EXPECT_NEAR(rgba[0], c.r, 3) << int(c.k);
        EXPECT_NEAR(rgba[1], c.g, 3) << int(c.k);
        EXPECT_NEAR(rgba[2], c.b, 3) << int(c.k);
        EXPECT_EQ(rgba[3], 255);
    }
}

// Two limits apply together: no edge above 8192, and at most 64 MiB decoded. 4096 × 4096 × 4 and
// 4096 × 2048 × 8 are both exactly 64 MiB and pass, and one more row or column fails. The largest
// case guards the arithmetic: multiplied in 32 bits, 0xFFFFFFFF × 0xFFFFFFFF × 8 would wrap round
// to 8 bytes.
TEST(DecodeLimits, BoundTheEdgesAndTheDecodedBytes) {
    const struct {
        std::uint32_t width, height, bytes_per_pixel;
        bool allowed;
    } cases[] = {
        {184, 184, 4, true},    {8192, 1, 4, true},      {1, 8192, 8, true},     {8193, 1, 4, false},
        {1, 8193, 4, false},    {4096, 4096, 4, true},   {4097, 4096, 4, false}, {8192, 2048, 4, true},
        {8192, 2049, 4, false}, {4096, 2048, 8, true},   {4096, 2049, 8, false}, {65535, 2048, 4, false},
        {11585, 11585, 4, false}, {0xFFFFFFFF, 0xFFFFFFFF, 8, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(within_decoding_limits(c.width, c.height, c.bytes_per_pixel), c.allowed)
            << c.width << " × " << c.height << " × " << c.bytes_per_pixel;
    }
}

// 8192 reduced to 96 would leave 1 / 85 of a pixel for the other edge, which is raised to 1. The
// product is therefore 96 whichever way the picture lies.
TEST(Decode, AcceptsAPictureAtTheEdgeLimit) {
    for (const auto& [w, h] : {std::pair{8192u, 1u}, std::pair{1u, 8192u}}) {
        const auto picture = decode_now(testing_support::png_bomb(w, h), 96);
        ASSERT_TRUE(picture.has_value()) << picture.error().debug();
        EXPECT_EQ(picture->width() * picture->height(), 96u);
        EXPECT_EQ(picture->rgba()[3], 255);
    }
}

// The cause is a fragment to be found in the message of the error's source, not the whole message.
struct RefusedCase {
    const char* label;
    Bytes bytes;
    const char* cause;
};

// The outer error is the same for each refusal, so the test tells the reasons apart by the
// source's message. Cutting the files to 60 and 40 bytes keeps the opening bytes that identify the
// format; the failure then comes from the PNG or JPEG reader and not from format detection.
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
        {"huge header", testing_support::image_fixture("huge_header_12000x12000.png"), "a 12000 × 12000 picture"},
        // Crafted Huffman tables that overran the arrays of the former decoder.
        {"huffman table overrun", testing_support::image_fixture("jpeg-huffman-table-overrun.jpg"), "JPEG: "},
        {"huffman 272 codes", testing_support::image_fixture("jpeg-huffman-272-codes.jpg"), "JPEG: "},
        // Whole, valid files of a few kB that would each take about 512 MiB.
        {"bomb 65535 × 2048", testing_support::png_bomb(65535, 2048), "a 65535 × 2048 picture is beyond"},
        {"bomb 11585²", testing_support::png_bomb(11585, 11585), "a 11585 × 11585 picture is beyond"},
        {"too wide", testing_support::png_bomb(8193, 1), "a 8193 × 1 picture is beyond"},
        {"too many pixels", testing_support::png_bomb(8192, 2049), "a 8192 × 2049 picture is beyond"},
        {"too many 16-bit pixels", testing_support::png_bomb(4096, 2049, 16), "a 4096 × 2049 picture is beyond"},
    };
    for (const RefusedCase& c : cases) {
        // Keeps the inputs small, so that a refusal has to come from what a file declares or
        // contains and not from its length.
        EXPECT_LT(c.bytes.size(), 40'000u) << c.label;
        const auto result = decode_now(c.bytes, 96);
        ASSERT_FALSE(result.has_value()) << c.label;
        ASSERT_TRUE(result.error().is<InfraError::Image>()) << c.label << ": " << result.error().debug();
        EXPECT_EQ(result.error().display(), "image could not be decoded");
        // A fatal check, because the next line dereferences the source.
        ASSERT_NE(result.error().source(), nullptr) << c.label;
        EXPECT_NE(result.error().source()->message.find(c.cause), std::string::npos)
            << c.label << ": " << result.error().source()->message;
    }
}


// The plan picks a scale in eighths that still covers the size shown, and a resample does the
// remainder. For 460 px shown at 184, 3/8 is too small and 4/8 gives 230. At 16 px the 4096 × 2048
// picture still decodes to 512 × 256, which is 1/8. The decode that follows confirms that the
// result has the planned size.
TEST(DecodePlan, JpegDecodesAtTheScaleNearestAboveTheSizeShown) {
    const struct {
        Bytes jpeg;
        std::uint32_t max_edge;
        PixelSize decoded, shown;
    } cases[] = {
        // 1/2 gives 230 px, 3/8 would give 173, below the 184 shown.
        {testing_support::pattern_jpeg(460, 260), 184, {230, 130}, {184, 104}},
        {testing_support::flat_jpeg(4096, 4096), 184, {512, 512}, {184, 184}},
        {testing_support::flat_jpeg(4096, 2048), 16, {512, 256}, {16, 8}},
        // Already small enough: decoded whole.
        {testing_support::pattern_jpeg(80, 40), 96, {80, 40}, {80, 40}},
    };
    for (const auto& c : cases) {
        const auto plan = plan_decode(c.jpeg, c.max_edge);
        ASSERT_TRUE(plan.has_value()) << plan.error().debug();
        EXPECT_EQ(plan->decoded, c.decoded) << plan->source.width << " at " << c.max_edge;
        EXPECT_EQ(plan->shown, c.shown);
        const auto picture = decode_now(c.jpeg, c.max_edge);
        ASSERT_TRUE(picture.has_value()) << picture.error().debug();
        EXPECT_EQ((PixelSize{picture->width(), picture->height()}), c.shown);
    }
}

// The bound is 2048² = 4194304 pixels, stricter than the 64 MiB checked by within_decoding_limits:
// 4096² passes there and is refused here. 2049 × 2048 is one column too many. A JPEG of 4096²
// shown at 184 is decoded at 512², well inside, but shown at 4096 it needs its full size.
TEST(DecodePlan, RefusesFromTheHeaderWhatDecodesToMorePixelsThanAllowed) {
    const struct {
        const char* label;
        Bytes bytes;
        std::uint32_t max_edge;
        bool allowed;
    } cases[] = {
        {"png 2048²", testing_support::png_bomb(2048, 2048), 184, true},
        {"png 8192 × 1", testing_support::png_bomb(8192, 1), 184, true},
        {"png 2049 × 2048", testing_support::png_bomb(2049, 2048), 184, false},
        {"png 4096²", testing_support::png_bomb(4096, 4096), 184, false},
        // A JPEG counts at the size it is decoded at.
        {"jpeg 4096² shown at 184", testing_support::flat_jpeg(4096, 4096), 184, true},
        {"jpeg 4096² shown at 4096", testing_support::flat_jpeg(4096, 4096), 4096, false},
    };
    for (const auto& c : cases) {
        EXPECT_LT(c.bytes.size(), 300'000u) << c.label;
        const auto plan = plan_decode(c.bytes, c.max_edge);
        const auto picture = decode_now(c.bytes, c.max_edge);
        // Plan and decode must agree, or a caller could reserve bytes for a picture that is then
        // refused, or the other way round.
        ASSERT_EQ(plan.has_value(), c.allowed) << c.label;
        ASSERT_EQ(picture.has_value(), c.allowed) << c.label;
        if (c.allowed) continue;
        ASSERT_TRUE(picture.error().is<InfraError::Image>());
        ASSERT_NE(picture.error().source(), nullptr);
        EXPECT_NE(picture.error().source()->message.find("decodes to more than the 4194304 pixels allowed"),
                  std::string::npos)
            << c.label << ": " << picture.error().source()->message;
    }
}

// The plan bounds what the decoder's buffers really hold, counted as they
// are allocated, and nothing stays counted once the picture is made.
TEST(DecodePlan, BoundsTheBytesTheDecoderHolds) {
    const struct {
        const char* label;
        Bytes bytes;
        // The bytes that this kind of decode can't do without. The progressive figure is 4096² ·
        // 1.5 samples in 4:2:0, at two bytes for each coefficient, which makes 48 MiB.
        std::uint64_t at_least;
    } cases[] = {
        {"png of 8 bits", testing_support::png_bomb(2048, 1024), 2048u * 1024 * 4},
        {"png of 16 bits", testing_support::png_bomb(2048, 1024, 16), 2048u * 1024 * 8},
        {"baseline jpeg", testing_support::flat_jpeg(4096, 4096), 512u * 512 * 4},
        // libjpeg's coefficients of the whole picture: 4096² in 4:2:0.
        {"progressive jpeg", testing_support::flat_jpeg(4096, 4096, true), 48u * 1024 * 1024},
    };
    for (const auto& c : cases) {
        const auto plan = plan_decode(c.bytes, 184);
        ASSERT_TRUE(plan.has_value()) << c.label;
        EXPECT_GE(plan->buffer_bytes, c.at_least) << c.label;
        // The plan may exceed the necessary bytes by less than a quarter; a looser estimate would
        // hold back other decodes for nothing.
        EXPECT_LT(plan->buffer_bytes, c.at_least + c.at_least / 4) << c.label;
        // The peak must start from zero use, otherwise it would include bytes that belong to
        // something else. After the decode it has to lie between at_least and the planned bytes.
        reset_decoded_bytes_peak();
        ASSERT_EQ(decoded_bytes_in_use(), 0u);
        ASSERT_TRUE(decode_now(c.bytes, 184).has_value()) << c.label;
        EXPECT_GE(decoded_bytes_peak(), c.at_least) << c.label;
        EXPECT_LE(decoded_bytes_peak(), plan->buffer_bytes) << c.label;
        EXPECT_EQ(decoded_bytes_in_use(), 0u) << c.label;
    }
}

}  // namespace
}  // namespace zendrift::images

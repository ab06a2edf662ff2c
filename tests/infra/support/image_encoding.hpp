#pragma once
// Real PNG and JPEG files made in memory, for pictures whose size is what a
// test is about, plus the committed fixtures under images/.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zendrift::testing_support {

using Bytes = std::vector<std::byte>;

// A w × h RGBA picture of a smooth pattern (no flat areas, so resampling shows).
std::vector<std::uint8_t> pattern_rgba(int width, int height);

Bytes encode_png(int width, int height, int channels, const std::vector<std::uint8_t>& pixels);
Bytes encode_jpeg(int width, int height, int channels, const std::vector<std::uint8_t>& pixels);

Bytes pattern_png(int width, int height);
Bytes pattern_jpeg(int width, int height);

// The colour at (x, y) of a w × h gradient, each channel from 0 to 1: red
// rises from left to right, green from top to bottom, blue falls with both,
// alpha stays opaque. Being linear, it keeps its colours through any filter
// that keeps places, so a reduction can be checked pixel by pixel.
std::array<double, 4> gradient_at(double x, double y, int width, int height);
// That gradient at every pixel, 8 bits a channel, and as an RGBA PNG of 8 or
// 16 bits a channel.
std::vector<std::uint8_t> gradient_rgba(int width, int height);
Bytes gradient_png(int width, int height, std::uint8_t bit_depth);

// A PNG written chunk by chunk, for the colour types and layouts that the
// encoder above never writes. Rows hold packed samples without the filter
// byte; Adam7 interlacing needs 8-bit or 16-bit samples.
struct RawPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bit_depth = 8;
    std::uint8_t colour_type = 6;
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<std::uint8_t> palette;       // PLTE, when not empty
    std::vector<std::uint8_t> transparency;  // tRNS, when not empty
    bool interlaced = false;
};
Bytes encode_raw_png(const RawPng& png);

// A whole, valid grey PNG of zeros (1 bit deep unless told otherwise): a few
// kB on disk that a decoder without limits expands to width × height × 4 bytes.
Bytes png_bomb(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth = 1);

// A whole, valid JPEG of one grey-blue colour, 4:2:0 like a photograph's:
// small on disk however large, progressive when asked.
Bytes flat_jpeg(int width, int height, bool progressive = false);

// A JPEG of CMYK samples, as print software writes them.
Bytes encode_cmyk_jpeg(int width, int height, const std::vector<std::uint8_t>& cmyk);

Bytes image_fixture(std::string_view name);

}  // namespace zendrift::testing_support

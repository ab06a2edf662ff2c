#pragma once
// Real PNG and JPEG files made in memory, for pictures whose size is what a
// test is about, plus the committed fixtures under images/.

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

Bytes image_fixture(std::string_view name);

}  // namespace zendrift::testing_support

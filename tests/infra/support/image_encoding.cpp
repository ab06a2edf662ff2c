#include "infra/support/image_encoding.hpp"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace zendrift::testing_support {

namespace {

void append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* bytes = static_cast<const std::byte*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> pattern_rgba(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>((x * 255) / (width > 1 ? width - 1 : 1));
            p[1] = static_cast<std::uint8_t>((y * 255) / (height > 1 ? height - 1 : 1));
            p[2] = static_cast<std::uint8_t>((x * 7 + y * 13) & 0xFF);
            p[3] = 255;
        }
    }
    return pixels;
}

Bytes encode_png(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
    Bytes out;
    const int ok = stbi_write_png_to_func(append, &out, width, height, channels, pixels.data(), width * channels);
    EXPECT_NE(ok, 0) << "PNG encoding failed";
    return out;
}

Bytes encode_jpeg(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
    Bytes out;
    const int ok = stbi_write_jpg_to_func(append, &out, width, height, channels, pixels.data(), 90);
    EXPECT_NE(ok, 0) << "JPEG encoding failed";
    return out;
}

Bytes pattern_png(int width, int height) {
    return encode_png(width, height, 4, pattern_rgba(width, height));
}

Bytes pattern_jpeg(int width, int height) {
    return encode_jpeg(width, height, 4, pattern_rgba(width, height));
}

Bytes image_fixture(std::string_view name) {
    const std::string path = std::string(ZENDRIFT_FIXTURES_DIR) + "/images/" + std::string(name);
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << "missing fixture " << path;
    const std::string content{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Bytes bytes(content.size());
    std::memcpy(bytes.data(), content.data(), content.size());
    return bytes;
}

}  // namespace zendrift::testing_support

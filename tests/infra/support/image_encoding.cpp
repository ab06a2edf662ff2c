/*
 * Builds picture files in memory by three routes: stb for plain PNG and JPEG, libjpeg-turbo for
 * progressive, subsampled or CMYK JPEG, and chunks written by hand over zlib for other PNG
 * layouts. On the last route scan_lines puts filter bytes between rows, deflate_all compresses the
 * result and png_file wraps it in chunks; png_bomb compresses its own rows and joins at png_file.
 * The functions share no state between calls. EXPECT checks record a failure without leaving the
 * function, so the caller still gets a result after one.
 */
#include "infra/support/image_encoding.hpp"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <turbojpeg.h>
#include <zlib.h>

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

// Write callback for stb, which hands over a file in several pieces. So it adds to the Bytes
// behind `context` and never replaces what is there.
void append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* bytes = static_cast<const std::byte*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Most significant byte first, as PNG stores its numbers: 300 goes out as 00 00 01 2C.
void put_u32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::byte>((value >> shift) & 0xFF));
}

// The length counts `data` alone, while the CRC covers the kind and the data. An empty IEND
// therefore has length 0 and a CRC over its four letters.
void put_chunk(Bytes& out, std::string_view kind, std::span<const std::uint8_t> data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    for (const char c : kind) out.push_back(static_cast<std::byte>(c));
    for (const std::uint8_t b : data) out.push_back(static_cast<std::byte>(b));
    // Taken only after both loops, because push_back may move the buffer. The CRC is complete
    // before put_u32 grows `out` again.
    const auto* body = reinterpret_cast<const Bytef*>(out.data() + start);
    put_u32(out, static_cast<std::uint32_t>(crc32(0, body, static_cast<uInt>(out.size() - start))));
}

// `compressed` must be one complete zlib stream. The header fields are written as given, without a
// check against the pixel data.
Bytes png_file(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth, std::uint8_t colour_type,
               bool interlaced, std::span<const std::uint8_t> palette, std::span<const std::uint8_t> transparency,
               std::span<const std::uint8_t> compressed) {
    Bytes out;
    for (const char c : std::string_view("\x89PNG\r\n\x1a\n", 8)) out.push_back(static_cast<std::byte>(c));
    // Zero-filled, so bytes 10 and 11, the compression and filter methods, keep 0, the one value
    // PNG defines for each.
    std::vector<std::uint8_t> header(13);
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        header[4 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    header[8] = bit_depth;
    header[9] = colour_type;
    header[12] = interlaced ? 1 : 0;
    put_chunk(out, "IHDR", header);
    // Chunk order matters: a palette has to precede its transparency, and both have to precede the
    // pixel data.
    if (!palette.empty()) put_chunk(out, "PLTE", palette);
    if (!transparency.empty()) put_chunk(out, "tRNS", transparency);
    put_chunk(out, "IDAT", compressed);
    put_chunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> deflate_all(const std::vector<std::uint8_t>& raw) {
    // `size` goes into compress2 as the room available and comes back as the length used, hence
    // the resize afterwards.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(size);
    const int ok = compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    EXPECT_EQ(ok, Z_OK);
    out.resize(size);
    return out;
}

// The scan lines of the PNG's pixel data, each after its filter byte (none),
// in the seven Adam7 passes when interlaced.
std::vector<std::uint8_t> scan_lines(const RawPng& png) {
    std::vector<std::uint8_t> raw;
    // This branch goes by the number of rows held, whereas the interlaced one goes by `height` and
    // needs at least that many rows.
    if (!png.interlaced) {
        for (const auto& row : png.rows) {
            raw.push_back(0);
            raw.insert(raw.end(), row.begin(), row.end());
        }
        return raw;
    }
    // Taken from the first row: 40 bytes for a width of 10 make 4 bytes a pixel. An empty picture
    // gets 0 instead of a division by zero.
    const std::size_t pixel_bytes = png.rows.empty() || png.width == 0 ? 0 : png.rows[0].size() / png.width;
    // Each pass starts at (x0, y0) and steps by (dx, dy). In a 5 × 5 picture the first takes (0,
    // 0), the second (4, 0), the third (0, 4) and (4, 4); the seven together visit each pixel
    // once.
    const struct {
        std::uint32_t x0, y0, dx, dy;
    } passes[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& pass : passes) {
        // A pass without columns must not leave filter bytes behind: at width 4 the second pass,
        // starting at column 4, adds nothing. A pass without rows drops out through the loop
        // below.
        if (pass.x0 >= png.width) continue;
        for (std::uint32_t y = pass.y0; y < png.height; y += pass.dy) {
            raw.push_back(0);
            for (std::uint32_t x = pass.x0; x < png.width; x += pass.dx) {
                const auto first = png.rows[y].begin() + static_cast<std::ptrdiff_t>(x * pixel_bytes);
                raw.insert(raw.end(), first, first + static_cast<std::ptrdiff_t>(pixel_bytes));
            }
        }
    }
    return raw;
}

}  // namespace

// Red and green ramp from 0 to 255 across and down, in whole numbers: at width 5, x = 2 gives 510
// / 4 = 127. Blue wraps around: x = 30, y = 10 gives 340, kept as 84. A side of one pixel divides
// by 1 and gives 0.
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

// The stride is width × channels, so rows must follow each other without padding and `pixels` must
// hold height such rows.
Bytes encode_png(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
    Bytes out;
    const int ok = stbi_write_png_to_func(append, &out, width, height, channels, pixels.data(), width * channels);
    EXPECT_NE(ok, 0) << "PNG encoding failed";
    return out;
}

// Quality 90 is lossy, so decoded pixels come close to the input without matching it. The encoder
// ignores an alpha channel.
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

// Dividing by the side less one puts exactly 1 on the last pixel. In a 5 × 3 picture, (1, 1) gives
// red 0.25, green 0.5 and blue 0.625. Positions between pixels work too.
std::array<double, 4> gradient_at(double x, double y, int width, int height) {
    const double red = x / (width > 1 ? width - 1 : 1);
    const double green = y / (height > 1 ? height - 1 : 1);
    return {red, green, 1 - (red + green) / 2, 1};
}

namespace {

// The gradient's rows of RGBA samples of `bytes` each (two: big-endian, as a PNG holds them).
std::vector<std::vector<std::uint8_t>> gradient_rows(int width, int height, int bytes) {
    const double top = bytes == 1 ? 255 : 65535;
    std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint8_t>& row = rows[static_cast<std::size_t>(y)];
        row.resize(static_cast<std::size_t>(width) * 4 * bytes);
        std::uint8_t* out = row.data();
        for (int x = 0; x < width; ++x) {
            for (const double channel : gradient_at(x, y, width, height)) {
                // Rounds to the nearest step: 0.25 becomes 64 at 8 bits (63.75) and 16384 at 16
                // bits, stored as 40 00.
                const auto sample = static_cast<std::uint16_t>(std::lround(channel * top));
                if (bytes == 2) *out++ = static_cast<std::uint8_t>(sample >> 8);
                *out++ = static_cast<std::uint8_t>(sample & 0xFF);
            }
        }
    }
    return rows;
}

}  // namespace

std::vector<std::uint8_t> gradient_rgba(int width, int height) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height * 4);
    for (const auto& row : gradient_rows(width, height, 1)) pixels.insert(pixels.end(), row.begin(), row.end());
    return pixels;
}

// Needs a depth of 8 or 16, since depth / 8 is the number of bytes a sample takes in the rows.
Bytes gradient_png(int width, int height, std::uint8_t bit_depth) {
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    return encode_raw_png(RawPng{w, h, bit_depth, 6, gradient_rows(width, height, bit_depth / 8)});
}

Bytes encode_raw_png(const RawPng& png) {
    return png_file(png.width, png.height, png.bit_depth, png.colour_type, png.interlaced, png.palette,
                    png.transparency, deflate_all(scan_lines(png)));
}

Bytes png_bomb(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth) {
    // Streamed: the rows of zeros never exist in memory as a whole.
    const std::vector<std::uint8_t> row(1 + (std::size_t{width} * bit_depth + 7) / 8, 0);
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, 9), Z_OK);
    std::vector<std::uint8_t> compressed;
    std::vector<std::uint8_t> buffer(64 * 1024);
    // One turn more than there are rows: the last one brings no input and only finishes the
    // stream. At height 2, turns 0 and 1 feed rows and turn 2 ends it.
    for (std::uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = const_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        // A full buffer may mean that more output is waiting, so deflate runs again until it
        // leaves room. By then it has taken in the whole row.
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.insert(compressed.end(), buffer.data(), stream.next_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return png_file(width, height, bit_depth, 0, false, {}, {}, compressed);
}

Bytes flat_jpeg(int width, int height, bool progressive) {
    std::vector<std::uint8_t> rgb(std::size_t(width) * height * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 70;
        rgb[i + 1] = 110;
        rgb[i + 2] = 160;
    }
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int flags = progressive ? TJFLAG_PROGRESSIVE : 0;
    // A pitch of 0 means packed rows. With `jpeg` null the library allocates the output itself, so
    // the bytes are copied out before tjFree gives them back.
    const int failed = tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_420, 80, flags);
    EXPECT_EQ(failed, 0) << tjGetErrorStr2(handle);
    Bytes out(reinterpret_cast<const std::byte*>(jpeg), reinterpret_cast<const std::byte*>(jpeg) + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return out;
}

// Takes four bytes a pixel in packed rows. Quality 100 and 4:4:4 keep the samples near the input,
// with no colour averaged over neighbouring pixels.
Bytes encode_cmyk_jpeg(int width, int height, const std::vector<std::uint8_t>& cmyk) {
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int failed = tjCompress2(handle, cmyk.data(), width, 0, height, TJPF_CMYK, &jpeg, &size, TJSAMP_444, 100, 0);
    EXPECT_EQ(failed, 0) << tjGetErrorStr2(handle);
    Bytes out(size);
    // An empty result may leave both pointers null, which memcpy does not allow even for zero
    // bytes.
    if (size != 0) std::memcpy(out.data(), jpeg, size);
    tjFree(jpeg);
    tjDestroy(handle);
    return out;
}

// A file that cannot be opened fails the test but still returns, with empty bytes.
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

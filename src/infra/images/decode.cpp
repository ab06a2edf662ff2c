#include "infra/images/decode.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "infra/runtime/runtime.hpp"

// The decoders live in this translation unit only, limited to PNG and JPEG, so
// no other format's decoder (and its attack surface) is ever linked in.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#pragma GCC diagnostic pop

namespace zendrift::images {

namespace {

struct Signature {
    std::size_t offset;
    std::string_view bytes;
    ImageFormat format;
};

using namespace std::string_view_literals;

constexpr std::array signatures{
    Signature{0, "\x89PNG\r\n\x1a\n"sv, ImageFormat::Png},
    Signature{0, "\xFF\xD8\xFF"sv, ImageFormat::Jpeg},
    Signature{0, "GIF87a"sv, ImageFormat::Gif},
    Signature{0, "GIF89a"sv, ImageFormat::Gif},
    Signature{8, "WEBP"sv, ImageFormat::WebP},
    Signature{0, "BM"sv, ImageFormat::Bmp},
    Signature{0, "II*\0"sv, ImageFormat::Tiff},
    Signature{0, "MM\0*"sv, ImageFormat::Tiff},
    Signature{0, "\0\0\1\0"sv, ImageFormat::Ico},
};

bool has_signature(std::span<const std::byte> bytes, const Signature& signature) {
    if (bytes.size() < signature.offset + signature.bytes.size()) return false;
    if (signature.format == ImageFormat::WebP && std::memcmp(bytes.data(), "RIFF", 4) != 0) return false;
    return std::memcmp(bytes.data() + signature.offset, signature.bytes.data(), signature.bytes.size()) == 0;
}

std::unexpected<InfraError> image_error(std::string message) {
    return std::unexpected(InfraError(InfraError::Image{ErrorCause{"ImageError", std::move(message)}}));
}

std::unexpected<InfraError> stb_error(std::string_view what) {
    const char* reason = stbi_failure_reason();
    return image_error(fmt::format("{}: {}", what, reason != nullptr ? reason : "unknown failure"));
}

struct StbFree {
    void operator()(void* pixels) const { stbi_image_free(pixels); }
};

template <class Sample>
using StbPixels = std::unique_ptr<Sample[], StbFree>;

constexpr int rgba_channels = 4;
constexpr int alpha_channel = 3;

// Straight alpha: stb weights the colour channels by alpha while filtering
// (no STBIR_FLAG_ALPHA_PREMULTIPLIED), so transparent pixels do not bleed
// their hidden colour into the visible ones. Samples are filtered as stored,
// without a colour-space conversion.
bool resize_rgba(const stbi_uc* in, int w, int h, stbi_uc* out, int nw, int nh) {
    return stbir_resize_uint8_generic(in, w, h, 0, out, nw, nh, 0, rgba_channels, alpha_channel, 0,
                                      STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM, STBIR_COLORSPACE_LINEAR,
                                      nullptr) != 0;
}

bool resize_rgba(const stbi_us* in, int w, int h, stbi_us* out, int nw, int nh) {
    return stbir_resize_uint16_generic(in, w, h, 0, out, nw, nh, 0, rgba_channels, alpha_channel, 0,
                                       STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM, STBIR_COLORSPACE_LINEAR,
                                       nullptr) != 0;
}

std::uint8_t to_8_bits(stbi_us sample) {
    return static_cast<std::uint8_t>((static_cast<std::uint32_t>(sample) + 128) / 257);
}

template <class Sample>
std::expected<Picture, InfraError> finish(StbPixels<Sample> pixels, int w, int h, std::uint32_t max_edge) {
    const PixelSize size = reduced_size(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), max_edge);
    const Sample* samples = pixels.get();
    std::vector<Sample> reduced;
    if (size.width != static_cast<std::uint32_t>(w) || size.height != static_cast<std::uint32_t>(h)) {
        reduced.resize(std::size_t{size.width} * size.height * rgba_channels);
        if (!resize_rgba(samples, w, h, reduced.data(), static_cast<int>(size.width), static_cast<int>(size.height))) {
            return image_error("the picture could not be reduced");
        }
        samples = reduced.data();
    }
    const std::size_t count = std::size_t{size.width} * size.height * rgba_channels;
    std::vector<std::uint8_t> rgba(count);
    if constexpr (sizeof(Sample) == 1) {
        std::copy_n(samples, count, rgba.begin());
    } else {
        std::transform(samples, samples + count, rgba.begin(), to_8_bits);
    }
    auto picture = Picture::from_rgba(size.width, size.height, std::move(rgba));
    if (!picture) return image_error("the picture has an inconsistent size");
    return std::move(*picture);
}

}  // namespace

ImageFormat detect_format(std::span<const std::byte> bytes) {
    for (const Signature& signature : signatures) {
        if (has_signature(bytes, signature)) return signature.format;
    }
    return ImageFormat::Unknown;
}

std::string_view format_name(ImageFormat format) {
    switch (format) {
        case ImageFormat::Png: return "PNG";
        case ImageFormat::Jpeg: return "JPEG";
        case ImageFormat::Gif: return "GIF";
        case ImageFormat::WebP: return "WebP";
        case ImageFormat::Bmp: return "BMP";
        case ImageFormat::Tiff: return "TIFF";
        case ImageFormat::Ico: return "ICO";
        case ImageFormat::Unknown: break;
    }
    return "unknown";
}

PixelSize reduced_size(std::uint32_t width, std::uint32_t height, std::uint32_t max_edge) {
    if (std::max(width, height) <= max_edge) return {width, height};
    const double edge = max_edge;
    const double ratio = std::min(edge / width, edge / height);
    // std::round takes halves away from zero, as the reduction requires.
    const auto scaled = [ratio](std::uint32_t length) {
        return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::round(length * ratio)));
    };
    return {scaled(width), scaled(height)};
}

std::expected<Picture, InfraError> decode_now(std::span<const std::byte> bytes, std::uint32_t max_edge) {
    const ImageFormat format = detect_format(bytes);
    if (format == ImageFormat::Unknown) return image_error("the image format could not be determined");
    if (format != ImageFormat::Png && format != ImageFormat::Jpeg) {
        return image_error(fmt::format("the image format {} is not supported", format_name(format)));
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return image_error("the image file is too large");

    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    const std::string_view what = format_name(format);
    int w = 0;
    int h = 0;
    int channels = 0;
    if (stbi_info_from_memory(data, length, &w, &h, &channels) == 0 || w <= 0 || h <= 0) return stb_error(what);

    // Checked from the header alone, before a single pixel is decoded.
    const bool sixteen_bits = stbi_is_16_bit_from_memory(data, length) != 0;
    const std::uint64_t needed = std::uint64_t(w) * std::uint64_t(h) * rgba_channels * (sixteen_bits ? 2 : 1);
    if (needed > max_decoded_bytes) {
        return image_error(fmt::format("a {} × {} picture needs more than {} bytes of memory", w, h, max_decoded_bytes));
    }

    int decoded_w = 0;
    int decoded_h = 0;
    if (sixteen_bits) {
        StbPixels<stbi_us> pixels(stbi_load_16_from_memory(data, length, &decoded_w, &decoded_h, &channels, rgba_channels));
        if (!pixels) return stb_error(what);
        return finish(std::move(pixels), decoded_w, decoded_h, max_edge);
    }
    StbPixels<stbi_uc> pixels(stbi_load_from_memory(data, length, &decoded_w, &decoded_h, &channels, rgba_channels));
    if (!pixels) return stb_error(what);
    return finish(std::move(pixels), decoded_w, decoded_h, max_edge);
}

boost::asio::awaitable<std::expected<Picture, InfraError>> decode(runtime::Runtime& runtime,
                                                                   std::vector<std::byte> bytes,
                                                                   std::uint32_t max_edge) {
    auto job = [bytes = std::move(bytes), max_edge]() { return decode_now(bytes, max_edge); };
    auto outcome = co_await runtime.run_blocking(std::move(job));
    if (!outcome) co_return std::unexpected(std::move(outcome.error()));
    co_return std::move(*outcome);
}

}  // namespace zendrift::images

#include "infra/images/decode.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <png.h>
#include <turbojpeg.h>

#include "infra/runtime/runtime.hpp"

// Only the resampler of stb is used; decoding goes to libpng and
// libjpeg-turbo, which the distribution keeps fuzzed and patched.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wpedantic"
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

std::unexpected<InfraError> limits_error(std::uint32_t w, std::uint32_t h) {
    return image_error(fmt::format("a {} × {} picture is beyond the {} px a side and {} bytes of memory allowed", w, h,
                                   max_decoded_edge, max_decoded_bytes));
}

constexpr int rgba_channels = 4;
constexpr int alpha_channel = 3;

// Straight alpha: stb weights the colour channels by alpha while filtering
// (no STBIR_FLAG_ALPHA_PREMULTIPLIED), so transparent pixels do not bleed
// their hidden colour into the visible ones. Samples are filtered as stored,
// without a colour-space conversion.
bool resize_rgba(const std::uint8_t* in, int w, int h, std::uint8_t* out, int nw, int nh) {
    return stbir_resize_uint8_generic(in, w, h, 0, out, nw, nh, 0, rgba_channels, alpha_channel, 0,
                                      STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM, STBIR_COLORSPACE_LINEAR,
                                      nullptr) != 0;
}

bool resize_rgba(const std::uint16_t* in, int w, int h, std::uint16_t* out, int nw, int nh) {
    return stbir_resize_uint16_generic(in, w, h, 0, out, nw, nh, 0, rgba_channels, alpha_channel, 0,
                                       STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM, STBIR_COLORSPACE_LINEAR,
                                       nullptr) != 0;
}

std::uint8_t to_8_bits(std::uint16_t sample) {
    return static_cast<std::uint8_t>((static_cast<std::uint32_t>(sample) + 128) / 257);
}

// Reduces RGBA samples of the decoded depth, then brings them to 8 bits.
template <class Sample>
std::expected<Picture, InfraError> finish(std::vector<Sample> pixels, std::uint32_t w, std::uint32_t h,
                                          std::uint32_t max_edge) {
    const PixelSize size = reduced_size(w, h, max_edge);
    const Sample* samples = pixels.data();
    std::vector<Sample> reduced;
    if (size.width != w || size.height != h) {
        reduced.resize(std::size_t{size.width} * size.height * rgba_channels);
        if (!resize_rgba(samples, static_cast<int>(w), static_cast<int>(h), reduced.data(),
                         static_cast<int>(size.width), static_cast<int>(size.height))) {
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

// libpng reports errors by longjmp. Every frame the jump can cross holds
// only trivially destructible values (this input, raw pointers, integers),
// so no C++ destructor is ever skipped: the buffers and the libpng structs
// belong to the callers of the two setjmp functions below.

struct PngInput {
    const png_byte* data;
    std::size_t size;
    std::size_t offset;
    char error[256];
};

void read_png_bytes(png_structp png, png_bytep out, std::size_t count) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (count > input->size - input->offset) png_error(png, "the file ends before the picture does");
    std::memcpy(out, input->data + input->offset, count);
    input->offset += count;
}

[[noreturn]] void fail_png(png_structp png, png_const_charp message) {
    auto* input = static_cast<PngInput*>(png_get_error_ptr(png));
    std::snprintf(input->error, sizeof input->error, "%s", message != nullptr ? message : "unknown failure");
    png_longjmp(png, 1);
}

void ignore_png_warning(png_structp, png_const_charp) {}

struct PngHeader {
    png_uint_32 width;
    png_uint_32 height;
    int bit_depth;
    int colour_type;
};

// The chunks up to the first pixel data: the header and the palette, no pixel.
bool read_png_header(png_structp png, png_infop info, PngHeader* header) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_read_info(png, info);
    png_get_IHDR(png, info, &header->width, &header->height, &header->bit_depth, &header->colour_type, nullptr,
                 nullptr, nullptr);
    return true;
}

// Every colour type and depth becomes RGBA of 8 bits, or 16 in host order.
bool read_png_pixels(png_structp png, png_infop info, const PngHeader* header, png_bytepp rows,
                     std::size_t row_bytes) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    const bool has_transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);  // palette, grey below 8 bits and tRNS become full channels
    if (header->bit_depth == 16 && std::endian::native == std::endian::little) png_set_swap(png);
    if ((header->colour_type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if ((header->colour_type & PNG_COLOR_MASK_ALPHA) == 0 && !has_transparency) {
        png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != row_bytes) png_error(png, "the rows do not come out as RGBA");
    png_read_image(png, rows);
    return true;
}

class PngReader {
public:
    explicit PngReader(PngInput& input)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, fail_png, ignore_png_warning)) {
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
        if (info_ != nullptr) png_set_read_fn(png_, &input, read_png_bytes);
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader() { png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr); }

    bool ready() const { return info_ != nullptr; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

template <class Sample>
std::expected<Picture, InfraError> read_png_rgba(const PngReader& reader, const PngInput& input,
                                                 const PngHeader& header, std::uint32_t max_edge) {
    const std::size_t row_samples = std::size_t{header.width} * rgba_channels;
    std::vector<Sample> pixels(row_samples * header.height);
    std::vector<png_bytep> rows(header.height);
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = reinterpret_cast<png_bytep>(&pixels[y * row_samples]);
    if (!read_png_pixels(reader.png(), reader.info(), &header, rows.data(), row_samples * sizeof(Sample))) {
        return image_error(fmt::format("PNG: {}", input.error));
    }
    return finish(std::move(pixels), header.width, header.height, max_edge);
}

std::expected<Picture, InfraError> decode_png(std::span<const std::byte> bytes, std::uint32_t max_edge) {
    PngInput input{reinterpret_cast<const png_byte*>(bytes.data()), bytes.size(), 0, {}};
    PngReader reader(input);
    if (!reader.ready()) return image_error("PNG: the decoder could not be set up");
    PngHeader header{};
    if (!read_png_header(reader.png(), reader.info(), &header)) return image_error(fmt::format("PNG: {}", input.error));
    if (header.width == 0 || header.height == 0) return image_error("PNG: the picture has no pixels");

    const bool sixteen_bits = header.bit_depth == 16;
    if (!within_decoding_limits(header.width, header.height, sixteen_bits ? 8 : 4)) {
        return limits_error(header.width, header.height);
    }
    if (sixteen_bits) return read_png_rgba<std::uint16_t>(reader, input, header, max_edge);
    return read_png_rgba<std::uint8_t>(reader, input, header, max_edge);
}

struct TurboJpegFree {
    void operator()(void* handle) const { tjDestroy(handle); }
};

std::unexpected<InfraError> jpeg_error(tjhandle handle) {
    const char* reason = tjGetErrorStr2(handle);
    return image_error(fmt::format("JPEG: {}", reason != nullptr ? reason : "unknown failure"));
}

// Inverted CMYK as Adobe writes it (libjpeg has turned YCCK into it already):
// each colour is its channel times black, rounded as c × k / 255.
void cmyk_to_rgba(std::vector<std::uint8_t>& pixels) {
    const auto times = [](unsigned a, unsigned b) {
        const unsigned t = a * b + 128;
        return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
    };
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned k = pixels[i + 3];
        pixels[i] = times(pixels[i], k);
        pixels[i + 1] = times(pixels[i + 1], k);
        pixels[i + 2] = times(pixels[i + 2], k);
        pixels[i + 3] = 255;
    }
}

std::expected<Picture, InfraError> decode_jpeg(std::span<const std::byte> bytes, std::uint32_t max_edge) {
    const std::unique_ptr<void, TurboJpegFree> handle(tjInitDecompress());
    if (!handle) return image_error("JPEG: the decoder could not be set up");
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto length = static_cast<unsigned long>(bytes.size());
    int w = 0;
    int h = 0;
    int subsampling = 0;
    int colour_space = 0;
    if (tjDecompressHeader3(handle.get(), data, length, &w, &h, &subsampling, &colour_space) != 0) {
        return jpeg_error(handle.get());
    }
    if (w <= 0 || h <= 0) return image_error("JPEG: the picture has no pixels");
    const auto width = static_cast<std::uint32_t>(w);
    const auto height = static_cast<std::uint32_t>(h);
    if (!within_decoding_limits(width, height, rgba_channels)) return limits_error(width, height);

    const bool cmyk = colour_space == TJCS_CMYK || colour_space == TJCS_YCCK;
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * rgba_channels);
    // A warning means damaged data, which is refused like any other failure;
    // LIMITSCANS refuses progressive files whose thousands of scans only burn time.
    const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (tjDecompress2(handle.get(), data, length, pixels.data(), w, 0, h, cmyk ? TJPF_CMYK : TJPF_RGBA, flags) != 0) {
        return jpeg_error(handle.get());
    }
    if (cmyk) cmyk_to_rgba(pixels);
    return finish(std::move(pixels), width, height, max_edge);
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

bool within_decoding_limits(std::uint32_t width, std::uint32_t height, std::uint32_t bytes_per_pixel) {
    if (width > max_decoded_edge || height > max_decoded_edge) return false;
    return std::uint64_t{width} * height * bytes_per_pixel <= max_decoded_bytes;
}

std::expected<Picture, InfraError> decode_now(std::span<const std::byte> bytes, std::uint32_t max_edge) {
    switch (const ImageFormat format = detect_format(bytes)) {
        case ImageFormat::Png: return decode_png(bytes, max_edge);
        case ImageFormat::Jpeg: return decode_jpeg(bytes, max_edge);
        case ImageFormat::Unknown: return image_error("the image format could not be determined");
        default: return image_error(fmt::format("the image format {} is not supported", format_name(format)));
    }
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

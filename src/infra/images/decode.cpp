#include "infra/images/decode.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <png.h>
#include <turbojpeg.h>

#include "infra/images/decode_budget.hpp"
#include "infra/runtime/runtime.hpp"
#include "platform/page_buffer.hpp"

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

std::uint64_t pixel_count(PixelSize size) { return std::uint64_t{size.width} * size.height; }

// The plan of a picture that passed the limits on its file's size: refused
// when the decoder would produce more pixels than any picture needs.
std::expected<DecodePlan, InfraError> checked_plan(DecodePlan plan, std::uint32_t sample_bytes,
                                                   std::uint64_t library_bytes) {
    if (pixel_count(plan.decoded) > max_decoded_pixels) {
        return image_error(fmt::format("a {} × {} picture decodes to more than the {} pixels allowed",
                                       plan.source.width, plan.source.height, max_decoded_pixels));
    }
    // The decoded pixels, then the reduced ones beside them (or, at 16 bits,
    // their 8-bit copy): finish() never holds more.
    const std::uint64_t pixel_bytes = std::uint64_t{rgba_channels} * sample_bytes;
    plan.buffer_bytes = (pixel_count(plan.decoded) + pixel_count(plan.shown)) * pixel_bytes + library_bytes;
    return plan;
}

std::atomic<std::uint64_t> bytes_in_use{0};
std::atomic<std::uint64_t> bytes_peak{0};

// Counts `bytes` as held by the decoder while it lives.
class CountedBytes {
public:
    explicit CountedBytes(std::uint64_t bytes) : bytes_(bytes) {
        const std::uint64_t now = bytes_in_use.fetch_add(bytes) + bytes;
        std::uint64_t peak = bytes_peak.load();
        while (now > peak && !bytes_peak.compare_exchange_weak(peak, now)) {
        }
    }
    CountedBytes(CountedBytes&& other) noexcept : bytes_(std::exchange(other.bytes_, 0)) {}
    CountedBytes& operator=(CountedBytes&& other) noexcept {
        if (this != &other) {
            drop();
            bytes_ = std::exchange(other.bytes_, 0);
        }
        return *this;
    }
    ~CountedBytes() { drop(); }
    void drop() { bytes_in_use.fetch_sub(std::exchange(bytes_, 0)); }

private:
    std::uint64_t bytes_;
};

// Buffers from this size on come straight from the system: a bomb's pixels
// freed into the heap would stay resident beside the next ones.
constexpr std::size_t page_buffer_bytes = 1024 * 1024;

// A pixel buffer of the decoder, zeroed: counted before it is allocated,
// until it is freed or handed over to the picture.
template <class Sample>
class Buffer {
public:
    explicit Buffer(std::size_t count) : counted_(count * sizeof(Sample)) {
        if (count * sizeof(Sample) >= page_buffer_bytes) {
            pages_ = platform::PageBuffer(count * sizeof(Sample));
        } else {
            samples_.resize(count);
        }
    }
    Sample* data() { return pages_ ? static_cast<Sample*>(pages_.data()) : samples_.data(); }
    // Mapped pages go to the picture as they are: a copy would double the
    // memory while it is made and put the picture back on the heap.
    std::optional<Picture> hand_over(PixelSize size)
        requires(sizeof(Sample) == 1)
    {
        counted_.drop();
        if (pages_) return Picture::from_pages(size.width, size.height, std::move(pages_));
        return Picture::from_rgba(size.width, size.height, std::move(samples_));
    }

private:
    CountedBytes counted_;
    std::vector<Sample> samples_;
    platform::PageBuffer pages_;
};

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

// Reduces RGBA samples of the decoded depth, then brings them to 8 bits. The
// decoded pixels are freed as soon as the reduced ones exist.
template <class Sample>
std::expected<Picture, InfraError> finish(Buffer<Sample> pixels, PixelSize decoded, PixelSize shown) {
    const std::size_t count = std::size_t{shown.width} * shown.height * rgba_channels;
    if (shown != decoded) {
        Buffer<Sample> reduced(count);
        if (!resize_rgba(pixels.data(), static_cast<int>(decoded.width), static_cast<int>(decoded.height),
                         reduced.data(), static_cast<int>(shown.width), static_cast<int>(shown.height))) {
            return image_error("the picture could not be reduced");
        }
        pixels = std::move(reduced);
    }
    std::optional<Picture> picture;
    if constexpr (sizeof(Sample) == 1) {
        picture = pixels.hand_over(shown);
    } else {
        Buffer<std::uint8_t> narrow(count);
        std::transform(pixels.data(), pixels.data() + count, narrow.data(), to_8_bits);
        pixels = Buffer<Sample>(0);
        picture = narrow.hand_over(shown);
    }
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

std::expected<DecodePlan, InfraError> png_plan(const PngHeader& header, std::uint32_t max_edge) {
    if (header.width == 0 || header.height == 0) return image_error("PNG: the picture has no pixels");
    const std::uint32_t sample_bytes = header.bit_depth == 16 ? 2 : 1;
    if (!within_decoding_limits(header.width, header.height, rgba_channels * sample_bytes)) {
        return limits_error(header.width, header.height);
    }
    const PixelSize source{header.width, header.height};
    return checked_plan(DecodePlan{ImageFormat::Png, source, source, reduced_size(header.width, header.height, max_edge)},
                        sample_bytes, 0);
}

template <class Sample>
std::expected<Picture, InfraError> read_png_rgba(const PngReader& reader, const PngInput& input,
                                                 const PngHeader& header, const DecodePlan& plan) {
    const std::size_t row_samples = std::size_t{header.width} * rgba_channels;
    Buffer<Sample> pixels(row_samples * header.height);
    std::vector<png_bytep> rows(header.height);
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = reinterpret_cast<png_bytep>(pixels.data() + y * row_samples);
    if (!read_png_pixels(reader.png(), reader.info(), &header, rows.data(), row_samples * sizeof(Sample))) {
        return image_error(fmt::format("PNG: {}", input.error));
    }
    return finish(std::move(pixels), plan.decoded, plan.shown);
}

// The header read into `header`, then its plan.
std::expected<DecodePlan, InfraError> read_png_plan(const PngReader& reader, PngInput& input, PngHeader& header,
                                                    std::uint32_t max_edge) {
    if (!reader.ready()) return image_error("PNG: the decoder could not be set up");
    if (!read_png_header(reader.png(), reader.info(), &header)) return image_error(fmt::format("PNG: {}", input.error));
    return png_plan(header, max_edge);
}

std::expected<DecodePlan, InfraError> plan_png(std::span<const std::byte> bytes, std::uint32_t max_edge) {
    PngInput input{reinterpret_cast<const png_byte*>(bytes.data()), bytes.size(), 0, {}};
    PngReader reader(input);
    PngHeader header{};
    return read_png_plan(reader, input, header, max_edge);
}

std::expected<Picture, InfraError> decode_png(std::span<const std::byte> bytes, std::uint32_t max_edge) {
    PngInput input{reinterpret_cast<const png_byte*>(bytes.data()), bytes.size(), 0, {}};
    PngReader reader(input);
    PngHeader header{};
    const auto plan = read_png_plan(reader, input, header, max_edge);
    if (!plan) return std::unexpected(plan.error());
    if (header.bit_depth == 16) return read_png_rgba<std::uint16_t>(reader, input, header, *plan);
    return read_png_rgba<std::uint8_t>(reader, input, header, *plan);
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
void cmyk_to_rgba(std::span<std::uint8_t> pixels) {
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

// Whether libjpeg keeps the coefficients of the whole picture while decoding:
// a progressive file, or a sequential one whose first scan lacks components
// (libjpeg's own rule). Read from the markers up to the first scan; a file
// whose markers end before it is taken to need them.
bool needs_whole_coefficients(std::span<const std::byte> bytes) {
    const auto at = [&bytes](std::size_t i) { return std::to_integer<unsigned>(bytes[i]); };
    bool progressive = false;
    unsigned frame_components = 0;
    std::size_t i = 2;
    while (i + 1 < bytes.size()) {
        if (at(i) != 0xFF) return true;
        const unsigned marker = at(i + 1);
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            i += 2;
            continue;
        }
        if (i + 3 >= bytes.size()) return true;
        const std::size_t length = (at(i + 2) << 8) | at(i + 3);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && i + 9 < bytes.size()) {
            progressive = (marker & 0x3) == 0x2;
            frame_components = at(i + 9);
        }
        if (marker == 0xDA) {
            if (i + 4 >= bytes.size()) return true;
            return progressive || at(i + 4) < frame_components;
        }
        i += 2 + length;
    }
    return true;
}

// An upper bound of those coefficients: 64 of 2 bytes per 8 × 8 block, the
// picture padded to whole blocks of its largest sampling. The first two
// components (Y, or C and M) are taken at full resolution, the others at
// the subsampling's, or full when it is one TurboJPEG does not name.
std::uint64_t whole_coefficient_bytes(std::uint32_t width, std::uint32_t height, int subsampling,
                                      int colour_space) {
    const auto blocks = [](std::uint32_t length) { return (std::uint64_t{length} + 31) / 32 * 4; };
    const std::uint64_t full = blocks(width) * blocks(height);
    std::uint64_t chroma = full;
    if (subsampling >= 0 && subsampling < TJ_NUMSAMP) {
        chroma = full / (std::uint64_t(tjMCUWidth[subsampling] / 8) * std::uint64_t(tjMCUHeight[subsampling] / 8));
    }
    std::uint64_t coefficients = full;
    if (colour_space == TJCS_CMYK || colour_space == TJCS_YCCK) {
        coefficients = 2 * full + 2 * chroma;
    } else if (colour_space != TJCS_GRAY) {
        coefficients = full + 2 * chroma;
    }
    return coefficients * 64 * 2;
}

// The smallest of libjpeg-turbo's scaling factors (at most 1) that keeps the
// longer edge at least `max_edge`: the reduction then starts from the size
// nearest above the one shown.
tjscalingfactor scaling_for(std::uint32_t width, std::uint32_t height, std::uint32_t max_edge) {
    tjscalingfactor chosen{1, 1};
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    const std::uint64_t longer = std::max(width, height);
    for (int i = 0; factors != nullptr && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num <= 0 || f.denom <= 0 || f.num > f.denom) continue;
        const bool large_enough = longer * static_cast<std::uint64_t>(f.num) >= std::uint64_t{max_edge} * f.denom;
        const bool smaller = std::int64_t{f.num} * chosen.denom < std::int64_t{chosen.num} * f.denom;
        if (large_enough && smaller) chosen = f;
    }
    return chosen;
}

struct JpegHeader {
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colour_space = 0;
};

std::expected<DecodePlan, InfraError> read_jpeg_plan(tjhandle handle, std::span<const std::byte> bytes,
                                                     std::uint32_t max_edge, JpegHeader& header) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto length = static_cast<unsigned long>(bytes.size());
    if (tjDecompressHeader3(handle, data, length, &header.width, &header.height, &header.subsampling,
                            &header.colour_space) != 0) {
        return jpeg_error(handle);
    }
    if (header.width <= 0 || header.height <= 0) return image_error("JPEG: the picture has no pixels");
    const auto width = static_cast<std::uint32_t>(header.width);
    const auto height = static_cast<std::uint32_t>(header.height);
    if (!within_decoding_limits(width, height, rgba_channels)) return limits_error(width, height);

    const tjscalingfactor factor = scaling_for(width, height, max_edge);
    const PixelSize decoded{static_cast<std::uint32_t>(TJSCALED(header.width, factor)),
                            static_cast<std::uint32_t>(TJSCALED(header.height, factor))};
    const std::uint64_t library_bytes =
        needs_whole_coefficients(bytes) ? whole_coefficient_bytes(width, height, header.subsampling, header.colour_space) : 0;
    return checked_plan(DecodePlan{ImageFormat::Jpeg, {width, height}, decoded, reduced_size(width, height, max_edge)},
                        1, library_bytes);
}

std::expected<DecodePlan, InfraError> plan_jpeg(std::span<const std::byte> bytes, std::uint32_t max_edge) {
    const std::unique_ptr<void, TurboJpegFree> handle(tjInitDecompress());
    if (!handle) return image_error("JPEG: the decoder could not be set up");
    JpegHeader header;
    return read_jpeg_plan(handle.get(), bytes, max_edge, header);
}

std::expected<Picture, InfraError> decode_jpeg(std::span<const std::byte> bytes, std::uint32_t max_edge) {
    const std::unique_ptr<void, TurboJpegFree> handle(tjInitDecompress());
    if (!handle) return image_error("JPEG: the decoder could not be set up");
    JpegHeader header;
    const auto plan = read_jpeg_plan(handle.get(), bytes, max_edge, header);
    if (!plan) return std::unexpected(plan.error());

    const bool cmyk = header.colour_space == TJCS_CMYK || header.colour_space == TJCS_YCCK;
    const PixelSize decoded = plan->decoded;
    const std::size_t count = std::size_t{decoded.width} * decoded.height * rgba_channels;
    Buffer<std::uint8_t> pixels(count);
    {
        // libjpeg's whole-picture coefficients, for as long as they live.
        const CountedBytes coefficients(
            needs_whole_coefficients(bytes)
                ? whole_coefficient_bytes(plan->source.width, plan->source.height, header.subsampling, header.colour_space)
                : 0);
        // A warning means damaged data, which is refused like any other failure;
        // LIMITSCANS refuses progressive files whose thousands of scans only burn time.
        // Asked for the scaled size, libjpeg-turbo decodes straight to it.
        const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto length = static_cast<unsigned long>(bytes.size());
        if (tjDecompress2(handle.get(), data, length, pixels.data(), static_cast<int>(decoded.width), 0,
                          static_cast<int>(decoded.height), cmyk ? TJPF_CMYK : TJPF_RGBA, flags) != 0) {
            return jpeg_error(handle.get());
        }
    }
    if (cmyk) cmyk_to_rgba(std::span<std::uint8_t>(pixels.data(), count));
    return finish(std::move(pixels), decoded, plan->shown);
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

namespace {

// The PNG or JPEG reader of `bytes`, or the error for any other format.
template <class Png, class Jpeg>
auto by_format(std::span<const std::byte> bytes, Png png, Jpeg jpeg) -> decltype(png()) {
    switch (const ImageFormat format = detect_format(bytes)) {
        case ImageFormat::Png: return png();
        case ImageFormat::Jpeg: return jpeg();
        case ImageFormat::Unknown: return image_error("the image format could not be determined");
        default: return image_error(fmt::format("the image format {} is not supported", format_name(format)));
    }
}

}  // namespace

std::expected<DecodePlan, InfraError> plan_decode(std::span<const std::byte> bytes, std::uint32_t max_edge) {
    return by_format(bytes, [&] { return plan_png(bytes, max_edge); }, [&] { return plan_jpeg(bytes, max_edge); });
}

std::uint64_t decoded_bytes_in_use() { return bytes_in_use.load(); }
std::uint64_t decoded_bytes_peak() { return bytes_peak.load(); }
void reset_decoded_bytes_peak() { bytes_peak.store(bytes_in_use.load()); }

std::expected<Picture, InfraError> decode_now(std::span<const std::byte> bytes, std::uint32_t max_edge) {
    return by_format(bytes, [&] { return decode_png(bytes, max_edge); }, [&] { return decode_jpeg(bytes, max_edge); });
}

boost::asio::awaitable<std::expected<Picture, InfraError>> decode(runtime::Runtime& runtime,
                                                                   std::vector<std::byte> bytes,
                                                                   std::uint32_t max_edge) {
    // Shared by both jobs: an aborted task leaves a running job its bytes.
    auto shared = std::make_shared<const std::vector<std::byte>>(std::move(bytes));
    auto planning = [shared, max_edge]() { return plan_decode(*shared, max_edge); };
    auto planned = co_await runtime.run_blocking(std::move(planning));
    if (!planned) co_return std::unexpected(std::move(planned.error()));
    if (!*planned) co_return std::unexpected(std::move(planned->error()));

    DecodeBudget& budget = process_decode_budget();
    const std::uint64_t needed = (*planned)->buffer_bytes;
    auto reserving = budget.reserve(needed);
    std::optional<DecodeBudget::Grant> grant = co_await std::move(reserving);
    if (!grant) {
        co_return image_error(fmt::format("decoding the picture takes {} bytes, beyond the {} of the decode budget",
                                          needed, budget.capacity()));
    }
    // The job owns the grant: its bytes return when the decoding is over,
    // even when the task that waited for it was aborted meanwhile.
    auto job = [shared, max_edge, held = std::move(grant)]() mutable {
        auto picture = decode_now(*shared, max_edge);
        held.reset();
        return picture;
    };
    auto outcome = co_await runtime.run_blocking(std::move(job));
    if (!outcome) co_return std::unexpected(std::move(outcome.error()));
    co_return std::move(*outcome);
}

}  // namespace zendrift::images

#pragma once
// Turning downloaded bytes into a display-sized picture: PNG and JPEG only,
// recognised by their signature, reduced with a Catmull-Rom filter.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string_view>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "infra/error.hpp"
#include "infra/images/picture.hpp"

namespace zendrift::runtime {
class Runtime;
}

namespace zendrift::images {

enum class ImageFormat : std::uint8_t { Png, Jpeg, Gif, WebP, Bmp, Tiff, Ico, Unknown };

ImageFormat detect_format(std::span<const std::byte> bytes);
std::string_view format_name(ImageFormat format);

// Pictures refused by their header, before a pixel is decoded. The largest
// picture shown is 184 px, so these bounds sit far above any real avatar or
// icon; the decode budget (decode_budget.hpp) bounds the decodes at once.
inline constexpr std::uint32_t max_decoded_edge = 8192;
inline constexpr std::uint64_t max_decoded_bytes = 64 * 1024 * 1024;
// The most pixels a decoder may produce before the reduction (a JPEG after
// its scaling on decode, a PNG whole): 2048 × 2048, over a hundred times the
// largest picture shown, so only a picture made to take memory goes beyond.
inline constexpr std::uint64_t max_decoded_pixels = 2048 * 2048;

// Whether a w × h picture of `bytes_per_pixel` decoded bytes (RGBA: 4, or 8
// at 16 bits) stays within both bounds.
bool within_decoding_limits(std::uint32_t width, std::uint32_t height, std::uint32_t bytes_per_pixel);

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The size a w × h picture is shown at: unchanged when it already fits within
// max_edge, else scaled down keeping its aspect ratio, each edge at least 1.
PixelSize reduced_size(std::uint32_t width, std::uint32_t height, std::uint32_t max_edge);

// What decoding a picture takes, read from its header alone.
struct DecodePlan {
    ImageFormat format = ImageFormat::Unknown;
    PixelSize source;   // as the file says
    PixelSize decoded;  // what the decoder produces: a JPEG scaled on decode
    PixelSize shown;    // reduced_size(source, max_edge)
    // The most that the decoding's buffers hold at once: the decoded pixels,
    // the reduced ones and, for a JPEG of several scans, libjpeg's own
    // coefficients of the whole picture.
    std::uint64_t buffer_bytes = 0;
};

// The plan for decoding, or the refusal of the picture by its header (a
// format not supported, beyond the limits above, a damaged header).
std::expected<DecodePlan, InfraError> plan_decode(std::span<const std::byte> bytes, std::uint32_t max_edge);

// The bytes held by the decoder's buffers, over all threads: now, and the
// most since the last reset_decoded_bytes_peak.
std::uint64_t decoded_bytes_in_use();
std::uint64_t decoded_bytes_peak();
void reset_decoded_bytes_peak();

// The whole decoding on the calling thread, outside the decode budget; `images::decode` runs it on the
// blocking pool. Fails with Image for anything but a PNG or JPEG that decodes.
std::expected<Picture, InfraError> decode_now(std::span<const std::byte> bytes, std::uint32_t max_edge);

// decode_now as a job on the runtime's blocking pool, which owns the bytes,
// once the process's decode budget has room for its plan (the wait is
// suspended, not a pool thread); refused as Image when the plan exceeds the
// whole budget, Task when a job could not complete.
boost::asio::awaitable<std::expected<Picture, InfraError>> decode(runtime::Runtime& runtime,
                                                                   std::vector<std::byte> bytes,
                                                                   std::uint32_t max_edge);

}  // namespace zendrift::images

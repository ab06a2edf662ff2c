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
// icon while keeping several decodes at once (8 per batch) to a few hundred MiB.
inline constexpr std::uint32_t max_decoded_edge = 8192;
inline constexpr std::uint64_t max_decoded_bytes = 64 * 1024 * 1024;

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

// The whole decoding on the calling thread; `images::decode` runs it on the
// blocking pool. Fails with Image for anything but a PNG or JPEG that decodes.
std::expected<Picture, InfraError> decode_now(std::span<const std::byte> bytes, std::uint32_t max_edge);

// decode_now as a job on the runtime's blocking pool, which owns the bytes;
// Task when the job could not complete.
boost::asio::awaitable<std::expected<Picture, InfraError>> decode(runtime::Runtime& runtime,
                                                                   std::vector<std::byte> bytes,
                                                                   std::uint32_t max_edge);

}  // namespace zendrift::images

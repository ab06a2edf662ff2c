#pragma once
// A decoded picture: straight (not premultiplied) RGBA, 8 bits per channel,
// rows top to bottom. Copies share one immutable pixel buffer, so a picture
// can be handed between threads and outlive the cache entry it came from.
//
// A picture may also be one still coming: a page is drawn without waiting
// for the downloads of its pictures, and each such picture is handed over
// with no pixels (0 × 0) and the arrival its load fills in (picture_arrival.hpp).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/page_buffer.hpp"

namespace zendrift::images {

class PictureArrival;

class Picture {
public:
    // Nothing when `rgba` does not hold exactly width × height × 4 bytes.
    static std::optional<Picture> from_rgba(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba);
    // The same from pages mapped by the decoder, which the picture keeps
    // rather than copy them to the heap.
    static std::optional<Picture> from_pages(std::uint32_t width, std::uint32_t height, platform::PageBuffer pages);
    // `arrival` must not be null.
    static Picture coming(std::shared_ptr<PictureArrival> arrival);

    std::uint32_t width() const { return pixels_ ? pixels_->width : 0; }
    std::uint32_t height() const { return pixels_ ? pixels_->height : 0; }
    std::span<const std::uint8_t> rgba() const { return pixels_ ? pixels_->rgba() : std::span<const std::uint8_t>(); }

    // Set only on a picture still coming.
    const std::shared_ptr<PictureArrival>& arrival() const { return arrival_; }

    // Whether both are copies of one buffer (not merely equal pixels).
    bool shares_pixels_with(const Picture& other) const { return pixels_ && pixels_ == other.pixels_; }
    // Expires once no copy holds this picture's buffer (or its arrival) any more.
    std::weak_ptr<const void> holder() const {
        if (pixels_) return pixels_;
        return arrival_;
    }

private:
    // In `samples`, or in `pages` when those are mapped.
    struct Pixels {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::vector<std::uint8_t> samples;
        platform::PageBuffer pages;

        std::span<const std::uint8_t> rgba() const {
            if (pages) return {static_cast<const std::uint8_t*>(pages.data()), pages.size()};
            return samples;
        }
    };
    explicit Picture(std::shared_ptr<const Pixels> pixels) : pixels_(std::move(pixels)) {}
    explicit Picture(std::shared_ptr<PictureArrival> arrival) : arrival_(std::move(arrival)) {}

    std::shared_ptr<const Pixels> pixels_;
    std::shared_ptr<PictureArrival> arrival_;
};

inline std::optional<Picture> Picture::from_rgba(std::uint32_t width, std::uint32_t height,
                                                 std::vector<std::uint8_t> rgba) {
    if (rgba.size() != std::uint64_t{width} * height * 4) return std::nullopt;
    return Picture(std::make_shared<const Pixels>(Pixels{width, height, std::move(rgba), {}}));
}

inline std::optional<Picture> Picture::from_pages(std::uint32_t width, std::uint32_t height,
                                                  platform::PageBuffer pages) {
    if (pages.size() != std::uint64_t{width} * height * 4) return std::nullopt;
    return Picture(std::make_shared<const Pixels>(Pixels{width, height, {}, std::move(pages)}));
}

inline Picture Picture::coming(std::shared_ptr<PictureArrival> arrival) { return Picture(std::move(arrival)); }

}  // namespace zendrift::images

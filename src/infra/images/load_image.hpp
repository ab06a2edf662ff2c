#pragma once
// Every picture the views show comes through load_image: memory cache, then
// disk cache or download, then decoding (a download is decoded before it is
// stored). A picture that cannot be had is logged and left absent; it never
// fails a page.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "infra/images/disk_cache.hpp"
#include "infra/images/memory_cache.hpp"
#include "infra/images/picture.hpp"

namespace zendrift::images {

// Copies share both stores.
struct ImageStores {
    ImageStore disk;
    std::shared_ptr<ImageMemoryCache> memory;
};

// Holds only the addresses whose load gave a picture.
using PictureMap = std::unordered_map<std::string, Picture>;

// The most loads that one batch has pending at a time.
inline constexpr std::size_t max_pending_loads = 8;

boost::asio::awaitable<std::optional<Picture>> load_image(ImageStores stores, std::string url, std::uint32_t max_edge);

// Each distinct address (exact text) loaded once, at most 8 at a time, within
// the calling task: aborting it stops every pending load.
boost::asio::awaitable<PictureMap> load_many(ImageStores stores, std::vector<std::string> addresses,
                                             std::uint32_t max_edge);

}  // namespace zendrift::images

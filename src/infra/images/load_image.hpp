#pragma once
// Every picture the views show comes through here: memory cache, then disk
// cache or download, then decoding (a download is decoded before it is
// stored). A picture that cannot be had is logged and left absent; it never
// fails a page.
//
// A page does not wait for downloads: load_many gives what the caches hold
// and, for every address still loading, a picture still coming that its load
// fills in (picture.hpp), so the rows are drawn with their placeholders and
// the pictures appear as they arrive.

#include <chrono>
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
#include "infra/images/picture_arrival.hpp"

namespace zendrift::images {

// Copies share both stores.
struct ImageStores {
    ImageStore disk;
    std::shared_ptr<ImageMemoryCache> memory;
};

// Holds only the addresses whose load gave a picture, or is still to give one.
using PictureMap = std::unordered_map<std::string, Picture>;

// The most loads that one batch has pending at a time.
inline constexpr std::size_t max_pending_loads = 8;

// The longest the pictures read from the caches may hold a page back.
inline constexpr std::chrono::milliseconds cached_read_limit{1'000};

// The whole load, downloads included: never a picture still coming.
boost::asio::awaitable<std::optional<Picture>> load_image(ImageStores stores, std::string url, std::uint32_t max_edge);

// Each distinct address (exact text) loaded once, at most 8 at a time. Gives
// its map once every address was read from the caches or found missing there,
// or once `wait_limit` has passed: each address then still loading is in the
// map as a picture still coming, delivered as none when its load fails.
// Aborting the calling task before that stops every load; after it, the loads
// go on in a task of their own, and a download not yet started is skipped
// once its picture still coming is let go.
boost::asio::awaitable<PictureMap> load_many(ImageStores stores, std::vector<std::string> addresses,
                                             std::uint32_t max_edge,
                                             std::chrono::milliseconds wait_limit = cached_read_limit);

// One address as load_many loads it.
boost::asio::awaitable<std::optional<Picture>> load_one(ImageStores stores, std::string url, std::uint32_t max_edge);

}  // namespace zendrift::images

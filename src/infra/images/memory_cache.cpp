/*
 * Keeps decoded pictures in one map whose entries carry a stamp from a counter that lookups and
 * inserts advance. A hit or an insert writes the newest stamp, so the smallest stamp marks the
 * entry unused for longest. The byte total moves with each change to the map under the same mutex.
 */
#include "infra/images/memory_cache.hpp"

#include <algorithm>
#include <functional>
#include <iterator>

namespace zendrift::images {

std::size_t ImageKeyHash::operator()(const ImageKey& key) const noexcept {
    const std::size_t url_hash = std::hash<std::string>{}(key.url);
    return url_hash ^ (std::hash<std::uint32_t>{}(key.max_edge) + 0x9e3779b97f4a7c15ULL + (url_hash << 6) + (url_hash >> 2));
}

std::uint64_t picture_cost(const Picture& picture) {
    // Widening before the multiplication keeps large sizes exact: 70,000 × 70,000 pixels would
    // wrap in 32 bits.
    return 4 * std::max<std::uint64_t>(1, std::uint64_t{picture.width()} * picture.height());
}

std::optional<Picture> ImageMemoryCache::lookup(const ImageKey& key) {
    const std::lock_guard lock(mutex_);
    ++clock_;
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    found->second.last_use = clock_;
    return found->second.picture;
}

void ImageMemoryCache::insert(ImageKey key, Picture picture) {
    const std::uint64_t cost = picture_cost(picture);
    const std::lock_guard lock(mutex_);
    ++clock_;
    used_bytes_ += cost;
    // The entry gets a copy, so the picture is still there to move in when the key already exists.
    const auto [position, inserted] = entries_.try_emplace(std::move(key), Entry{clock_, picture});
    if (!inserted) {
        // The old cost must come off before the assignment overwrites the picture it is computed
        // from.
        used_bytes_ -= picture_cost(position->second.picture);
        position->second = Entry{clock_, std::move(picture)};
    }
    // The new entry holds the largest last_use, so the scan never picks it.
    while (used_bytes_ > budget_bytes_ && entries_.size() >= 2) {
        const auto oldest = std::ranges::min_element(
            entries_, std::less<>{}, [](const auto& entry) { return entry.second.last_use; });
        used_bytes_ -= picture_cost(oldest->second.picture);
        entries_.erase(oldest);
    }
}

bool ImageMemoryCache::contains(const ImageKey& key) const {
    const std::lock_guard lock(mutex_);
    return entries_.contains(key);
}

std::size_t ImageMemoryCache::size() const {
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

std::uint64_t ImageMemoryCache::used_bytes() const {
    const std::lock_guard lock(mutex_);
    return used_bytes_;
}

}  // namespace zendrift::images

#pragma once
// Decoded pictures kept in memory for all views, keyed by address and size,
// bounded by a byte budget with least-recently-used eviction.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "infra/images/picture.hpp"

namespace zendrift::images {

struct ImageKey {
    std::string url;  // exactly as the caller gave it
    std::uint32_t max_edge = 0;
    bool operator==(const ImageKey&) const = default;
};

struct ImageKeyHash {
    std::size_t operator()(const ImageKey& key) const noexcept;
};

// What an entry counts against the budget: 4 bytes a pixel, at least 4.
std::uint64_t picture_cost(const Picture& picture);

class ImageMemoryCache {
public:
    static constexpr std::uint64_t default_budget_bytes = 50'331'648;

    explicit ImageMemoryCache(std::uint64_t budget_bytes = default_budget_bytes) : budget_bytes_(budget_bytes) {}

    ImageMemoryCache(const ImageMemoryCache&) = delete;
    ImageMemoryCache& operator=(const ImageMemoryCache&) = delete;

    // A hit counts as a use and protects the entry from the next evictions.
    std::optional<Picture> lookup(const ImageKey& key);

    // Replaces an entry of the same key, then evicts the least recently used
    // others until the budget holds; the entry just inserted always stays.
    void insert(ImageKey key, Picture picture);

    // Inspection only: none of these counts as a use.
    bool contains(const ImageKey& key) const;
    std::size_t size() const;
    std::uint64_t used_bytes() const;
    std::uint64_t budget_bytes() const { return budget_bytes_; }

private:
    struct Entry {
        std::uint64_t last_use = 0;
        Picture picture;
    };

    mutable std::mutex mutex_;
    std::unordered_map<ImageKey, Entry, ImageKeyHash> entries_;
    std::uint64_t used_bytes_ = 0;
    std::uint64_t clock_ = 0;
    const std::uint64_t budget_bytes_;
};

}  // namespace zendrift::images

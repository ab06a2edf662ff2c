/*
 * Exercises the memory cache alone, with pictures built by hand so that their cost is known.
 * Insertions add to a running sum of bytes, lookups make an entry the most recently used, and an
 * insertion that takes the sum past the budget evicts from the oldest end. The newest entry stays
 * even when it alone exceeds the budget.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "infra/images/memory_cache.hpp"

namespace zendrift::images {
namespace {

// The buffer has exactly the length from_rgba needs, so its result can be dereferenced unchecked.
// Converting the width first makes the product a size_t instead of a 32-bit number.
Picture blank(std::uint32_t width, std::uint32_t height) {
    return *Picture::from_rgba(width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, 0));
}

ImageKey key(std::string url, std::uint32_t edge = 96) { return {std::move(url), edge}; }

TEST(ImageMemoryCache, CostsFourBytesAPixelAndAtLeastFour) {
    EXPECT_EQ(picture_cost(blank(1, 1)), 4u);
    // Without a minimum cost, empty pictures could pile up without ever reaching the budget.
    EXPECT_EQ(picture_cost(blank(0, 0)), 4u);
    EXPECT_EQ(picture_cost(blank(0, 7)), 4u);
    EXPECT_EQ(picture_cost(blank(184, 104)), 184u * 104u * 4u);
}

TEST(ImageMemoryCache, KeysByAddressAndEdge) {
    ImageMemoryCache cache;
    cache.insert(key("https://a/x.png", 184), blank(184, 104));
    cache.insert(key("https://a/x.png", 160), blank(160, 90));
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.used_bytes(), (184u * 104u + 160u * 90u) * 4u);
    EXPECT_EQ(cache.lookup(key("https://a/x.png", 184))->width(), 184u);
    EXPECT_EQ(cache.lookup(key("https://a/x.png", 160))->width(), 160u);
    EXPECT_FALSE(cache.lookup(key("https://a/x.png", 96)).has_value());
    // Addresses are compared exactly, so a different case is a different picture.
    EXPECT_FALSE(cache.lookup(key("https://a/X.png", 184)).has_value());
}

TEST(ImageMemoryCache, ReplacingAnEntryCountsOnlyTheNewCost) {
    ImageMemoryCache cache;
    cache.insert(key("u"), blank(10, 10));
    const Picture newer = blank(20, 20);
    cache.insert(key("u"), newer);
    EXPECT_EQ(cache.size(), 1u);
    // 1,600 bytes, not 2,000: the 400 of the replaced picture are taken off.
    EXPECT_EQ(cache.used_bytes(), 20u * 20u * 4u);
    EXPECT_TRUE(cache.lookup(key("u"))->shares_pixels_with(newer));
}

TEST(ImageMemoryCache, EvictsLeastRecentlyUsedAndRefreshesOnHit) {
    ImageMemoryCache cache(1600);  // room for four 10 × 10 pictures
    for (const char* url : {"a", "b", "c", "d"}) cache.insert(key(url), blank(10, 10));
    ASSERT_TRUE(cache.lookup(key("a")).has_value());  // now b is the oldest

    cache.insert(key("e"), blank(10, 10));
    EXPECT_FALSE(cache.contains(key("b")));
    EXPECT_TRUE(cache.contains(key("a")));
    EXPECT_EQ(cache.used_bytes(), 1600u);

    // A bigger one pushes out the oldest until the budget holds: c, then d.
    cache.insert(key("f"), blank(10, 20));
    EXPECT_FALSE(cache.contains(key("c")));
    EXPECT_FALSE(cache.contains(key("d")));
    EXPECT_TRUE(cache.contains(key("a")));
    EXPECT_TRUE(cache.contains(key("e")));
    EXPECT_TRUE(cache.contains(key("f")));
    EXPECT_EQ(cache.used_bytes(), 1600u);
}

TEST(ImageMemoryCache, NeverEvictsTheEntryJustInserted) {
    ImageMemoryCache cache(800);
    cache.insert(key("a"), blank(10, 10));
    cache.insert(key("b"), blank(10, 10));
    const Picture huge = blank(30, 30);
    cache.insert(key("huge"), huge);
    EXPECT_EQ(cache.size(), 1u);
    // 30 × 30 × 4 = 3,600 bytes against a budget of 800: both others go, and the sum may stay
    // above the budget.
    EXPECT_EQ(cache.used_bytes(), 3600u);
    const auto found = cache.lookup(key("huge"));
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->shares_pixels_with(huge));
}

TEST(ImageMemoryCache, DefaultBudgetHoldsExactlyFortyEightMebibytes) {
    ImageMemoryCache cache;
    EXPECT_EQ(cache.budget_bytes(), 50'331'648u);
    for (const char* url : {"a", "b", "c"}) cache.insert(key(url), blank(2048, 2048));  // 16 MiB each
    EXPECT_EQ(cache.size(), 3u);
    // Three times 16,777,216 bytes fill the budget to the last byte, and a full cache evicts
    // nothing.
    EXPECT_EQ(cache.used_bytes(), 50'331'648u);
    // Only four bytes too many, yet a whole entry has to go, as pictures are not dropped in part.
    cache.insert(key("one more"), blank(1, 1));
    EXPECT_FALSE(cache.contains(key("a")));
    EXPECT_EQ(cache.size(), 3u);
}

TEST(ImageMemoryCache, AnEvictedPictureStaysValidForItsHolder) {
    ImageMemoryCache cache(400);
    cache.insert(key("a"), *Picture::from_rgba(10, 10, std::vector<std::uint8_t>(400, 7)));
    const auto held = cache.lookup(key("a"));
    cache.insert(key("b"), blank(10, 10));
    ASSERT_FALSE(cache.contains(key("a")));
    // Index 399 is the last byte of 10 × 10 × 4, so the buffer must still be there in full after
    // the eviction.
    EXPECT_EQ(held->rgba()[399], 7);
}

}  // namespace
}  // namespace zendrift::images

#include "platform/random.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <set>

namespace zendrift::platform {
namespace {

TEST(RandomSeed, DiffersFromOneDrawToTheNext) {
    std::set<std::uint64_t> seeds;
    int ones = 0;
    for (int i = 0; i < 64; ++i) {
        const auto seed = random_seed();
        seeds.insert(seed);
        ones += std::popcount(seed);
    }
    EXPECT_EQ(seeds.size(), 64u);
    // All 64 bits are drawn, not just the low ones: about half of 4096 are set.
    EXPECT_GT(ones, 1700);
    EXPECT_LT(ones, 2400);
}

}  // namespace
}  // namespace zendrift::platform

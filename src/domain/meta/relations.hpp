#pragma once
// A hero's matchups and partners taken from the pairs of every hero.

#include <cstddef>
#include <cstdint>
#include <span>

#include "domain/game_records.hpp"

namespace zendrift::domain::meta {

// Pairs with fewer matches say too little to rank.
inline constexpr std::uint32_t min_pair_matches = 100;
inline constexpr std::size_t relation_list_size = 5;

// strong_against: the five best matchups in which the hero is `hero_id`;
// weak_against: up to five of the worst not already strong, worst first;
// best_with: the five best synergies naming the hero on either side, turned
// so that `hero_id` is the hero.
HeroRelations relations(const Pairs& pairs, std::uint32_t hero_id);

namespace sort {

// Win ratio descending, compared exactly by cross-multiplying in 64 bits,
// then more matches, then the lower other_id. Stable.
void by_exact_ratio(std::span<HeroPairStat> pairs);

}  // namespace sort

}  // namespace zendrift::domain::meta

/*
 * Ranks one hero's pairs by win ratio and cuts the ranking into short lists. Matchups are read
 * from the hero's own side only, sorted once, and served from both ends; synergies may name the
 * hero on either side and are turned before sorting. The 100-match floor also keeps zero-match
 * pairs out of the sort, where both cross products would be 0.
 */
#include "domain/meta/relations.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace zendrift::domain::meta {

namespace sort {

void by_exact_ratio(std::span<HeroPairStat> pairs) {
    std::ranges::stable_sort(pairs, [](const HeroPairStat& a, const HeroPairStat& b) {
        // 60 wins of 100 against 130 of 200 compares 60*200 = 12000 with 130*100 = 13000, so the
        // second pair goes first.
        const std::uint64_t a_side = std::uint64_t{a.record.wins} * b.record.matches;
        const std::uint64_t b_side = std::uint64_t{b.record.wins} * a.record.matches;
        if (a_side != b_side) return a_side > b_side;
        if (a.record.matches != b.record.matches) return a.record.matches > b.record.matches;
        return a.other_id < b.other_id;
    });
}

}  // namespace sort

HeroRelations relations(const Pairs& pairs, std::uint32_t hero_id) {
    HeroRelations out;

    std::vector<HeroPairStat> matchups;
    for (const HeroPairStat& pair : pairs.matchups) {
        if (pair.hero_id == hero_id && pair.record.matches >= min_pair_matches) matchups.push_back(pair);
    }
    sort::by_exact_ratio(matchups);
    const std::size_t strong = std::min(matchups.size(), relation_list_size);
    out.strong_against.assign(matchups.begin(), matchups.begin() + strong);
    // Counting only what the strong list left keeps the lists disjoint: 7 matchups give 5 strong
    // and 2 weak.
    const std::size_t weak = std::min(matchups.size() - strong, relation_list_size);
    out.weak_against.assign(matchups.rbegin(), matchups.rbegin() + weak);

    std::vector<HeroPairStat> synergies;
    for (const HeroPairStat& pair : pairs.synergies) {
        if (pair.record.matches < min_pair_matches) continue;
        if (pair.hero_id == hero_id) {
            synergies.push_back(pair);
        } else if (pair.other_id == hero_id) {
            synergies.push_back(HeroPairStat{hero_id, pair.hero_id, pair.record});
        }
    }
    sort::by_exact_ratio(synergies);
    synergies.resize(std::min(synergies.size(), relation_list_size));
    out.best_with = std::move(synergies);
    return out;
}

}  // namespace zendrift::domain::meta

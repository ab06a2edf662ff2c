#pragma once
// Look-ups in the published catalogue, whose heroes and items are in
// ascending id and ranks in ascending tier, each key once.

#include <algorithm>
#include <functional>
#include <cstdint>
#include <span>

#include "domain/game_records.hpp"

namespace zendrift::view {

namespace detail {

template <class Row, class Key, class Projection>
const Row* find_sorted(std::span<const Row> rows, Key key, Projection projection) {
    const auto it = std::ranges::lower_bound(rows, key, {}, projection);
    return it != rows.end() && std::invoke(projection, *it) == key ? &*it : nullptr;
}

}  // namespace detail

inline const domain::Hero* find_hero(std::span<const domain::Hero> heroes, std::uint32_t id) {
    return detail::find_sorted(heroes, id, &domain::Hero::id);
}

inline const domain::Item* find_item(std::span<const domain::Item> items, std::uint32_t id) {
    return detail::find_sorted(items, id, &domain::Item::id);
}

inline const domain::RankTier* find_rank(std::span<const domain::RankTier> ranks, std::uint8_t tier) {
    return detail::find_sorted(ranks, tier, &domain::RankTier::tier);
}

}  // namespace zendrift::view

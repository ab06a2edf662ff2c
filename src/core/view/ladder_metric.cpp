/*
 * Compares two players for the friends ladder by reducing each to one optional number under the
 * sort key. Larger numbers come first, and players without one come last.
 */
#include "core/view/ladder_metric.hpp"

#include <array>
#include <optional>

#include "core/view/total_order.hpp"

namespace zendrift::domain::ladder {

namespace {

std::optional<double> measure(LadderSortKey key, const view::FriendStats& player) {
    switch (key) {
        case LadderSortKey::WinRate:
            if (player.record.matches == 0) return std::nullopt;
            return static_cast<double>(player.record.wins) / static_cast<double>(player.record.matches);
        case LadderSortKey::Matches:
            if (player.record.matches == 0) return std::nullopt;
            return static_cast<double>(player.record.matches);
        case LadderSortKey::Kda:
            if (!player.kda) return std::nullopt;
            return player.kda->value();
        case LadderSortKey::RankLevel:
            if (!player.badge) return std::nullopt;
            // The factor 10 keeps divisions below the next tier: tier 5 division 6 gives 56, tier
            // 6 division 1 gives 61.
            return static_cast<double>(player.badge->tier) * 10.0 + static_cast<double>(player.badge->division);
    }
    return std::nullopt;
}

}  // namespace

LadderSortKey from_friends_sort_key(std::uint8_t friends_sort_key) {
    static constexpr std::array<LadderSortKey, 4> keys{LadderSortKey::RankLevel, LadderSortKey::WinRate,
                                                       LadderSortKey::Kda, LadderSortKey::Matches};
    // The mask keeps the index within the four keys; a byte of 5 reads as 1, `WinRate`.
    return keys[friends_sort_key & 3];
}

bool metric_less(LadderSortKey key, std::span<const view::FriendStats> players, std::size_t a, std::size_t b) {
    const std::optional<double> ma = measure(key, players[a]);
    // Testing `a` first makes two players without a value equivalent, as the sort's strict
    // ordering requires.
    if (!ma) return false;
    const std::optional<double> mb = measure(key, players[b]);
    if (!mb) return true;
    return view::total_order_less(*mb, *ma);
}

}  // namespace zendrift::domain::ladder

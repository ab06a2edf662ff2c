#pragma once
// The ladder among followed players on one hero, shown on the hero page and
// on the player-hero page, without the interface toolkit.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/view/friend_stats.hpp"

namespace zendrift::view {

// Fewer matches on the hero than this: listed after the ranked players,
// without a position.
inline constexpr std::uint32_t ladder_min_matches = 10;

// A followed player with its row for the hero. `player` points into the
// Friends feature state, which the builder keeps locked while it is used.
struct HeroLadderCandidate {
    const FriendEntry* player = nullptr;
    PerHeroRow row;
};

struct HeroLadderItem {
    std::optional<std::uint64_t> position;  // 1-based; none when unranked
    const FriendEntry* player = nullptr;
    PerHeroRow row;
};

// Ranked players with positions, then the unranked ones, each in its order;
// followed players without data or without a match on the hero are left out.
std::vector<HeroLadderItem> hero_ladder(const FriendsLadderState& feature, std::uint32_t hero_id);

struct HeroLadderEntry {
    std::optional<images::Picture> avatar;  // none: an empty image
    std::string account_id;
    std::string initial;
    std::string kda;
    std::string matches;
    std::string name;
    std::string position;  // empty without a position
    std::string win_rate;
    float win_ratio = 0.5f;
    bool is_me = false;
};

std::vector<HeroLadderEntry> hero_ladder_rows(std::span<const HeroLadderItem> items,
                                              std::optional<std::uint32_t> own_account);

}  // namespace zendrift::view

namespace zendrift::sort {

// Higher win ratio first, compared exactly by cross-multiplication; equal
// ratios: more matches first; then the input order.
void hero_ladder_by_win_rate(std::span<view::HeroLadderCandidate> candidates);

// More matches first; then the input order.
void hero_ladder_by_matches(std::span<view::HeroLadderCandidate> candidates);

}  // namespace zendrift::sort

/*
 * Ranks followed players by their results on one hero and formats the outcome for display.
 * `hero_ladder` takes the players that have a row for the hero, splits them at
 * `ladder_min_matches`, sorts each part by its own rule and numbers the first part only.
 * `hero_ladder_rows` then turns the items into text. Items point into the feature state's entries,
 * so those must stay in place until the rows are built.
 */
#include "core/view/hero_ladder.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "core/view/labels.hpp"

namespace zendrift::sort {

void hero_ladder_by_win_rate(std::span<view::HeroLadderCandidate> candidates) {
    std::ranges::stable_sort(candidates, [](const view::HeroLadderCandidate& a, const view::HeroLadderCandidate& b) {
        // Each side is one ratio multiplied by both match counts, so nothing is rounded: 6 of 10
        // against 9 of 15 gives 90 on both sides, and the row with 15 matches goes first. A row
        // with 0 matches would tie with every ratio; `hero_ladder` passes none here.
        const std::uint64_t left = std::uint64_t{a.row.wins} * b.row.matches;
        const std::uint64_t right = std::uint64_t{b.row.wins} * a.row.matches;
        if (left != right) return left > right;
        return a.row.matches > b.row.matches;
    });
}

void hero_ladder_by_matches(std::span<view::HeroLadderCandidate> candidates) {
    std::ranges::stable_sort(candidates, [](const view::HeroLadderCandidate& a, const view::HeroLadderCandidate& b) {
        return a.row.matches > b.row.matches;
    });
}

}  // namespace zendrift::sort

namespace zendrift::view {

std::vector<HeroLadderItem> hero_ladder(const FriendsLadderState& feature, std::uint32_t hero_id) {
    std::vector<HeroLadderCandidate> ranked;
    std::vector<HeroLadderCandidate> unranked;
    for (const std::uint32_t account : feature.followed) {
        const auto entry = feature.entries.find(account);
        if (entry == feature.entries.end()) continue;
        const auto& heroes = entry->second.stats.heroes;
        const auto row = std::ranges::find(heroes, hero_id, &PerHeroRow::hero_id);
        if (row == heroes.end()) continue;
        (row->matches >= ladder_min_matches ? ranked : unranked).push_back({&entry->second, *row});
    }
    // Both lists were filled in followed order, which the stable sorts keep for full ties.
    sort::hero_ladder_by_win_rate(ranked);
    sort::hero_ladder_by_matches(unranked);

    std::vector<HeroLadderItem> items;
    items.reserve(ranked.size() + unranked.size());
    std::uint64_t position = 0;
    for (const auto& candidate : ranked) items.push_back({++position, candidate.player, candidate.row});
    for (const auto& candidate : unranked) items.push_back({std::nullopt, candidate.player, candidate.row});
    return items;
}

std::vector<HeroLadderEntry> hero_ladder_rows(std::span<const HeroLadderItem> items,
                                              std::optional<std::uint32_t> own_account) {
    std::vector<HeroLadderEntry> rows;
    rows.reserve(items.size());
    for (const HeroLadderItem& item : items) {
        const FriendStats& stats = item.player->stats;
        const PerHeroRow& row = item.row;
        HeroLadderEntry entry;
        entry.avatar = item.player->avatar;
        // The id comes from the statistics, not from the map key the player was found under, so
        // the two have to agree.
        entry.account_id = fmt::to_string(stats.account_id);
        entry.name = stats.name.value_or(std::string{});
        entry.initial = initial(entry.name);
        // Deaths count as at least 1 to keep the denominator from being zero: 5 kills, 7 assists
        // and no deaths give 12 / 1.
        const Ratio kda{std::uint64_t{row.kills} + row.assists, std::max<std::uint64_t>(row.deaths, 1)};
        entry.kda = format_decimal(kda, 2, number_format().decimal_separator);
        entry.matches = format_count(row.matches);
        if (item.position) entry.position = fmt::to_string(*item.position);
        // Without matches only the text is set, and `win_ratio` keeps its default of 0.5.
        if (row.matches > 0) {
            entry.win_rate = format_percent(Ratio{row.wins, row.matches});
            entry.win_ratio = static_cast<float>(static_cast<double>(row.wins) / static_cast<double>(row.matches));
        } else {
            entry.win_rate = std::string(no_value);
        }
        entry.is_me = own_account == stats.account_id;
        rows.push_back(std::move(entry));
    }
    return rows;
}

}  // namespace zendrift::view

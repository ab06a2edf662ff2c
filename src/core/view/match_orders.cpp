/*
 * Pairs up the heroes that compared players share, names the best player on each, and holds the
 * orders for scoreboards and shared heroes. pair_hero_rows returns its rows by hero id;
 * common_heroes is a separate step that puts the most played first.
 */
#include "core/view/match_orders.hpp"

#include <algorithm>

namespace zendrift::comparing {

namespace {

// Needs a non-zero match count; the caller below passes only cells that reach best_min_matches.
double win_ratio(const view::PerHeroRow& row) {
    return static_cast<double>(row.wins) / static_cast<double>(row.matches);
}

}  // namespace

std::vector<CommonHeroRow> pair_hero_rows(std::span<const view::FriendStats> players,
                                          const std::set<std::uint32_t>& hero_ids) {
    std::vector<CommonHeroRow> rows;
    for (const std::uint32_t hero_id : hero_ids) {
        CommonHeroRow row;
        row.hero_id = hero_id;
        row.cells.reserve(players.size());
        std::size_t filled = 0;
        for (const view::FriendStats& player : players) {
            const auto found = std::ranges::find(player.heroes, hero_id, &view::PerHeroRow::hero_id);
            if (found == player.heroes.end()) {
                row.cells.emplace_back(std::nullopt);
            } else {
                row.cells.emplace_back(*found);
                row.total_matches += found->matches;
                ++filled;
            }
        }
        // Any recorded row counts as played here, even one below best_min_matches, which matters
        // only for choosing the best.
        if (filled < 2) continue;

        std::optional<std::size_t> best;
        bool tie = false;
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const auto& cell = row.cells[i];
            if (!cell || cell->matches < best_min_matches) continue;
            if (!best) {
                best = i;
                continue;
            }
            const double ratio = win_ratio(*cell);
            const double best_ratio = win_ratio(*row.cells[*best]);
            if (ratio > best_ratio) {
                best = i;
                // A new leader clears a tie among those it passed: ratios 0.5, 0.5, 0.6 set the
                // tie at the second and drop it at the third, leaving index 2 as unique best.
                tie = false;
            } else if (ratio == best_ratio) {
                tie = true;
            }
        }
        row.unique_best = best.has_value() && !tie;
        // Falls back to 0 when nobody qualifies, so unique_best has to be checked first.
        row.best_player = best.value_or(0);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace zendrift::comparing

namespace zendrift::sort {

void match_players(std::span<const domain::MatchPlayer*> players) {
    std::ranges::stable_sort(players, [](const domain::MatchPlayer* a, const domain::MatchPlayer* b) {
        if (a->souls != b->souls) return a->souls > b->souls;
        // Breaks ties in souls, so the order does not depend on how the match listed its players.
        return a->account_id < b->account_id;
    });
}

void common_heroes(std::span<comparing::CommonHeroRow> rows) {
    std::ranges::stable_sort(rows, std::ranges::greater{}, &comparing::CommonHeroRow::total_matches);
}

}  // namespace zendrift::sort

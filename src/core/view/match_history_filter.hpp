#pragma once
// The match history's filter bar (result, queue, hero) applied to the rows
// prepared for the player shown.

#include <cstdint>
#include <ranges>
#include <span>
#include <string>
#include <string_view>

#include "core/view/text_fold.hpp"

namespace zendrift::view {

inline constexpr std::uint8_t all_queues = 255;
inline constexpr std::uint8_t all_results = 2;

struct HistoryFilter {
    std::string hero;                   // empty: every hero
    std::uint8_t queue = all_queues;    // a MatchKind number
    std::uint8_t result = all_results;  // 1 won, 0 lost
};

// What the filter reads of a history row.
struct HistoryRow {
    std::string hero_name;
    std::uint8_t queue = 0;  // MatchKind number
    std::uint8_t won = 0;    // 1 won, 0 lost
};

// `folded_hero` is folded_query(filter.hero), computed once for all rows.
bool row_passes(const HistoryRow& row, const HistoryFilter& filter, std::string_view folded_hero);

// Lazy: each row is tested when the caller asks for the next one, in stored
// order. The rows must outlive the view; the filter is copied into it.
inline auto filter_matches(std::span<const HistoryRow> rows, const HistoryFilter& filter) {
    return rows | std::views::filter([filter, folded = folded_query(filter.hero)](const HistoryRow& row) {
               return row_passes(row, filter, folded);
           });
}

}  // namespace zendrift::view

#pragma once
// One row of the match history, finished on the worker, and the history's
// filter bar (result, queue, hero) applied to those rows.

#include <cstdint>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>

#include "core/view/text_fold.hpp"
#include "infra/images/picture.hpp"

namespace zendrift::view {

inline constexpr std::uint8_t all_queues = 255;
inline constexpr std::uint8_t all_results = 2;

struct HistoryFilter {
    std::string hero;                   // empty: every hero
    std::uint8_t queue = all_queues;    // a MatchKind number
    std::uint8_t result = all_results;  // 1 won, 0 lost
    bool operator==(const HistoryFilter&) const = default;
};

// The filter reads the first three fields.
struct HistoryRow {
    std::string hero_name;  // empty when the catalogue lacks the hero
    std::int32_t queue = 0;  // MatchKind number
    bool won = false;
    std::string duration_text;
    std::string kda_text;  // the ratio
    std::string match_id_text;
    std::string kda_line;  // "k / d / a"
    std::string souls_text;
    bool has_hero_icon = false;
    std::optional<images::Picture> hero_icon;
    std::int32_t started_ago_count = 0;
    std::int32_t started_ago_unit = 0;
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

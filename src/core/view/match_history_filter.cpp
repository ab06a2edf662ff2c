/*
 * Tests one history row against the filter bar, stopping at the first of result, queue and hero
 * name that fails.
 */
#include "core/view/match_history_filter.hpp"

namespace zendrift::view {

bool row_passes(const HistoryRow& row, const HistoryFilter& filter, std::string_view folded_hero) {
    if (filter.result != all_results && (row.won ? 1 : 0) != filter.result) return false;
    if (filter.queue != all_queues && row.queue != filter.queue) return false;
    return folded_name_contains(row.hero_name, folded_hero);
}

}  // namespace zendrift::view

/*
 * Runs one fixed list of five matches through filter_matches with a table of filters and compares
 * the surviving rows by index, so both the selection and the stored order are checked.
 */
#include "core/view/match_history_filter.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace zendrift::view {
namespace {

TEST(FilterMatches, KeepsRowsPassingResultQueueAndHeroInStoredOrder) {
    const std::vector<HistoryRow> rows{
        {"Haze", 0, true}, {"Infernus", 1, false}, {"Haze", 1, false}, {"Lady Geist", 0, true}, {"Éloïse", 2, true},
    };
    const struct {
        // Matched anywhere in the hero's name, ignoring case, accents and outer spaces, so "
        // eloise " finds Éloïse; an empty text lets all five rows through.
        const char* hero;
        std::uint8_t queue;
        std::uint8_t result;
        std::vector<std::size_t> kept;
    } cases[] = {
        {"", all_queues, all_results, {0, 1, 2, 3, 4}},
        {"", all_queues, 1, {0, 3, 4}},
        {"", all_queues, 0, {1, 2}},
        {"", 1, all_results, {1, 2}},
        {"", 0, 1, {0, 3}},
        {"haz", all_queues, all_results, {0, 2}},
        {"GEIST", all_queues, all_results, {3}},
        {"ÉLO", 2, 1, {4}},
        {"  eloise ", all_queues, all_results, {4}},
        {"haze", 0, 0, {}},
        {"Mo & Krill", all_queues, all_results, {}},
    };
    for (const auto& c : cases) {
        const HistoryFilter filter{c.hero, c.queue, c.result};
        std::vector<std::size_t> kept;
        // The index is the row's distance from the start of the vector, which works only because
        // filter_matches yields references into rows; copies would make the subtraction
        // meaningless.
        for (const HistoryRow& row : filter_matches(rows, filter)) kept.push_back(static_cast<std::size_t>(&row - rows.data()));
        EXPECT_EQ(kept, c.kept) << "hero=" << c.hero << " queue=" << int(c.queue) << " result=" << int(c.result);
    }
}

}  // namespace
}  // namespace zendrift::view

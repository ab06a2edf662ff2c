/*
 * Sorts the hero rows in place and formats those that match the typed query. `build_hero_table`
 * orders by name first and by the chosen column second; the second sort is stable, so names break
 * its ties. The filter runs only after that and never removes a stored row, so a later build with
 * another query still has them all to choose from.
 */
#include "core/view/hero_table.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/view/text_fold.hpp"
#include "core/view/total_order.hpp"

namespace zendrift::view {

namespace {

// Folds each name once instead of in every comparison, by moving the rows into keyed pairs and
// back. Names that fold alike are ordered by their raw text.
void order_by_name(std::vector<HeroBoardRow>& rows) {
    if (rows.size() < 2) return;
    struct Keyed {
        std::string folded;
        HeroBoardRow row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (auto& row : rows) {
        // Folded before the move on the next line, which leaves `row.name` unspecified.
        std::string folded = fold_text(row.name);
        keyed.push_back({std::move(folded), std::move(row)});
    }
    std::ranges::stable_sort(keyed, [](const Keyed& a, const Keyed& b) {
        if (a.folded != b.folded) return a.folded < b.folded;
        return a.row.name < b.row.name;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = std::move(keyed[i].row);
}

// The number a row is sorted by, or none when its rate has no value. `Name` has no number and is
// handled before this is called.
std::optional<double> column_key(const HeroBoardRow& row, HeroColumn column) {
    switch (column) {
        case HeroColumn::WinRate:
            if (row.record.matches == 0) return std::nullopt;
            return static_cast<double>(row.record.wins) / static_cast<double>(row.record.matches);
        case HeroColumn::PickRate:
            if (!row.pick_rate) return std::nullopt;
            return row.pick_rate->value();
        case HeroColumn::BanRate:
            if (!row.ban_rate) return std::nullopt;
            return row.ban_rate->value();
        case HeroColumn::Matches:
            return static_cast<double>(row.record.matches);
        case HeroColumn::Name:
            break;
    }
    return std::nullopt;
}

// Rows with a key first, by key; the others after them, still in name order.
void order_by_column(std::vector<HeroBoardRow>& rows, HeroColumn column, bool descending) {
    if (column == HeroColumn::Name) {
        // The rows arrive in ascending name order, so a reversal is enough.
        if (descending) std::ranges::reverse(rows);
        return;
    }
    // The stable partition keeps name order on both sides. Rows before `keyless` are sure to have
    // a key, which makes the dereferences in the comparator below valid.
    const auto keyless = std::ranges::stable_partition(rows, [&](const HeroBoardRow& row) {
                             return column_key(row, column).has_value();
                         }).begin();
    std::stable_sort(rows.begin(), keyless, [&](const HeroBoardRow& a, const HeroBoardRow& b) {
        const double ka = *column_key(a, column);
        const double kb = *column_key(b, column);
        // Swapping the arguments, rather than reversing the sorted rows, keeps equal keys in
        // ascending name order in both directions: "Ana" stays before "Bea" when both are at 50%.
        return descending ? total_order_less(kb, ka) : total_order_less(ka, kb);
    });
}

}  // namespace

HeroListRow hero_table_row(const HeroBoardRow& row, const images::Picture* icon) {
    const auto [matches, wins] = row.record;
    HeroListRow out;
    if (icon) out.icon = *icon;
    out.id = fmt::to_string(row.hero_id);
    out.name = row.name;
    out.win_rate = matches > 0 ? format_percent(Ratio{wins, matches}) : std::string(no_value);
    out.pick_rate = row.pick_rate ? format_percent(*row.pick_rate) : std::string(no_value);
    out.ban_rate = row.ban_rate ? format_percent(*row.ban_rate) : std::string(no_value);
    out.matches = format_count(matches);
    out.win_ratio = matches > 0 ? static_cast<float>(static_cast<double>(wins) / static_cast<double>(matches)) : 0.5f;
    // A missing pick rate becomes 0 here, while its text shows `no_value`.
    out.pick_ratio = row.pick_rate ? static_cast<float>(row.pick_rate->value()) : 0.0f;
    return out;
}

HeroTable build_hero_table(HeroList& list) {
    order_by_name(list.rows);
    order_by_column(list.rows, list.sort_column, list.sort_descending);

    HeroTable table;
    table.sort_column = list.sort_column;
    table.sort_descending = list.sort_descending;
    table.total = capped_count(list.rows.size());

    const std::string query = folded_query(list.query);
    for (const HeroBoardRow& row : list.rows) {
        if (!folded_name_contains(row.name, query)) continue;
        // Points into `list.icons`; the row takes its own copy of the picture, so it does not
        // depend on the map afterwards.
        const images::Picture* icon = nullptr;
        if (!list.icons.empty()) {
            const auto it = list.icons.find(row.hero_id);
            if (it != list.icons.end()) icon = &it->second;
        }
        table.rows.push_back(hero_table_row(row, icon));
    }
    return table;
}

}  // namespace zendrift::view

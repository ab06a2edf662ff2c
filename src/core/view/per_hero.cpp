/*
 * Tallies Ranked and Standard matches by hero, then turns the tallies into display rows that are
 * formatted once and ordered ahead of time. The summary feeds the table build, which stores one
 * list of row indices for each column and direction; a view then picks one list and copies the
 * rows in that order. The indices refer to positions in the default order, so rows and lists must
 * be built from the same sorted vector.
 */
#include "core/view/per_hero.hpp"

#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>

#include "core/view/catalog_lookup.hpp"
#include "core/view/text_fold.hpp"
#include "core/view/total_order.hpp"

namespace zendrift::view {

namespace {

bool counts(domain::MatchKind kind) {
    return kind == domain::MatchKind::Ranked || kind == domain::MatchKind::Standard;
}

void add_match(PerHeroRow& row, const domain::MatchSummary& match) {
    row.matches += 1;
    if (match.outcome == domain::Outcome::Win) row.wins += 1;
    row.kills += match.kda.kills;
    row.deaths += match.kda.deaths;
    row.assists += match.kda.assists;
}

// Hero ids are distinct within a summary built here, so the id settles equal match counts and the
// result is the same for any input order, although this sort is not stable.
void restore_default_order(std::vector<PerHeroRow>& rows) {
    std::ranges::sort(rows, [](const PerHeroRow& a, const PerHeroRow& b) {
        if (a.matches != b.matches) return a.matches > b.matches;
        return a.hero_id < b.hero_id;
    });
}

// The KDA ratio; its sum is taken in 64 bits so that it cannot wrap.
Ratio kda_ratio(const PerHeroRow& row) {
    return Ratio{std::uint64_t{row.kills} + row.assists, std::max<std::uint64_t>(row.deaths, 1)};
}

// Sort key taken from the raw counts, not from the rounded text. A row without matches gets win
// rate 0, which avoids 0 / 0. Name yields a constant, because order_of handles that column before
// it compares numbers.
double numeric_key(const PerHeroRow& row, ProfileColumn column) {
    switch (column) {
        case ProfileColumn::Matches:
            return static_cast<double>(row.matches);
        case ProfileColumn::WinRate:
            return row.matches == 0 ? 0.0 : static_cast<double>(row.wins) / static_cast<double>(row.matches);
        case ProfileColumn::Kda:
            return kda_ratio(row).value();
        case ProfileColumn::Name:
            break;
    }
    return 0.0;
}

// Indices of `rows` (in default order) by the chosen column; ties keep the
// default order.
std::vector<std::uint32_t> order_of(std::span<const PerHeroRow> rows, std::span<const domain::Hero> heroes,
                                    ProfileColumn column, bool descending) {
    std::vector<std::uint32_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    if (column == ProfileColumn::Name) {
        // Keys are folded once per row and looked up by row index, not folded again at each
        // comparison. A hero the catalogue lacks has an empty key and sorts first when ascending.
        std::vector<std::string> folded;
        folded.reserve(rows.size());
        for (const PerHeroRow& row : rows) {
            const domain::Hero* hero = find_hero(heroes, row.hero_id);
            folded.push_back(fold_text(hero ? std::string_view(hero->name) : std::string_view{}));
        }
        std::ranges::stable_sort(order, {}, [&](std::uint32_t i) -> const std::string& { return folded[i]; });
        if (descending) std::ranges::reverse(order);
        return order;
    }
    std::ranges::stable_sort(order, [&](std::uint32_t a, std::uint32_t b) {
        const double ka = numeric_key(rows[a], column);
        const double kb = numeric_key(rows[b], column);
        // Descending swaps the operands instead of reversing the result, so the stable sort leaves
        // ties in default order: 2 wins in 4 matches stays ahead of 1 in 2 both ways.
        return descending ? total_order_less(kb, ka) : total_order_less(ka, kb);
    });
    return order;
}

}  // namespace

PerHeroSummary per_hero_rows_from_matches(std::span<const domain::MatchSummary> matches) {
    PerHeroSummary summary;
    std::unordered_map<std::uint32_t, PerHeroRow> by_hero;
    for (const domain::MatchSummary& match : matches) {
        if (!counts(match.kind)) continue;
        summary.matches += 1;
        if (match.outcome == domain::Outcome::Win) summary.wins += 1;
        summary.kills += match.kda.kills;
        summary.deaths += match.kda.deaths;
        summary.assists += match.kda.assists;
        auto [it, inserted] = by_hero.try_emplace(match.hero_id);
        // A new entry starts as a zeroed row, so the id is filled in once.
        if (inserted) it->second.hero_id = match.hero_id;
        add_match(it->second, match);
    }
    summary.rows.reserve(by_hero.size());
    for (const auto& [hero_id, row] : by_hero) summary.rows.push_back(row);
    // The map iterates in no defined order, so the rows need sorting.
    restore_default_order(summary.rows);
    return summary;
}

ProfileHeroRow profile_hero_row(std::span<const domain::Hero> heroes, const PerHeroRow& row, const IconMap& icons) {
    ProfileHeroRow out;
    if (const auto it = icons.find(row.hero_id); it != icons.end()) out.icon = it->second;
    // Keeps zero denominators out of the averages. 9 kills in 4 matches is 2.25, which rounds to
    // 2.3.
    if (row.matches > 0) {
        const KdaRatios averages{Ratio{row.kills, row.matches}, Ratio{row.deaths, row.matches},
                                 Ratio{row.assists, row.matches}};
        out.average_kda = format_kda(std::optional(averages));
    } else {
        out.average_kda = format_kda(std::optional<KdaRatios>{});
    }
    out.id = fmt::to_string(row.hero_id);
    out.hero_id = row.hero_id;
    out.kda = format_decimal(kda_ratio(row), 2, number_format().decimal_separator);
    out.matches = format_count(row.matches);
    if (const domain::Hero* hero = find_hero(heroes, row.hero_id)) out.name = hero->name;
    out.win_rate = row.matches > 0 ? format_percent(Ratio{row.wins, row.matches}) : std::string(no_value);
    // Without matches the ratio is an even 0.5, unlike the sort key, which is 0.
    out.win_ratio = row.matches > 0
                        ? static_cast<float>(static_cast<double>(row.wins) / static_cast<double>(row.matches))
                        : 0.5f;
    return out;
}

ProfileHeroTable build_profile_hero_table(const PerHeroSummary& summary,
                                          std::shared_ptr<const domain::CatalogData> catalog, const IconMap& icons) {
    std::span<const domain::Hero> heroes;
    if (catalog) heroes = catalog->heroes;
    std::vector<PerHeroRow> rows = summary.rows;
    // Sorts a copy, so that the indices below hold even if the summary came in another order.
    restore_default_order(rows);

    ProfileHeroTable table;
    table.rows.reserve(rows.size());
    for (const PerHeroRow& row : rows) table.rows.push_back(profile_hero_row(heroes, row, icons));
    for (std::size_t column = 0; column < profile_column_count; ++column) {
        for (const bool descending : {false, true}) {
            const auto chosen = static_cast<ProfileColumn>(column);
            // Writer and reader share the slot formula: WinRate descending is 2 × 2 + 1 = 5.
            table.orders[profile_order_index(chosen, descending)] = order_of(rows, heroes, chosen, descending);
        }
    }
    table.catalog = std::move(catalog);
    return table;
}

std::optional<ProfileHeroTableView> profile_hero_table_view(const ProfileHeroTableState& state) {
    if (!state.hero_table) return std::nullopt;
    const ProfileHeroTable& table = *state.hero_table;
    ProfileHeroTableView view{state.sort_column, state.sort_descending, {}};
    const std::vector<std::uint32_t>& order = table.orders[profile_order_index(state.sort_column, state.sort_descending)];
    view.rows.reserve(order.size());
    for (const std::uint32_t index : order) view.rows.push_back(table.rows[index]);
    return view;
}

// Linear search; the pointer refers into `table.rows` and is invalid once that vector reallocates
// or is destroyed.
const ProfileHeroRow* find_profile_hero_row(const ProfileHeroTable& table, std::uint32_t hero) {
    const auto found = std::ranges::find(table.rows, hero, &ProfileHeroRow::hero_id);
    return found == table.rows.end() ? nullptr : &*found;
}

}  // namespace zendrift::view

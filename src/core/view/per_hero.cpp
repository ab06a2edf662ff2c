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

void order_by_name(std::vector<PerHeroRow>& rows, std::span<const domain::Hero> heroes, bool descending) {
    struct Keyed {
        std::string folded;
        PerHeroRow row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (const PerHeroRow& row : rows) {
        const domain::Hero* hero = find_hero(heroes, row.hero_id);
        keyed.push_back({fold_text(hero ? std::string_view(hero->name) : std::string_view{}), row});
    }
    std::ranges::stable_sort(keyed, {}, &Keyed::folded);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].row;
    if (descending) std::ranges::reverse(rows);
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
        if (inserted) it->second.hero_id = match.hero_id;
        add_match(it->second, match);
    }
    summary.rows.reserve(by_hero.size());
    for (const auto& [hero_id, row] : by_hero) summary.rows.push_back(row);
    restore_default_order(summary.rows);
    return summary;
}

ProfileHeroRow profile_hero_row(std::span<const domain::Hero> heroes, const PerHeroRow& row, const IconMap& icons) {
    ProfileHeroRow out;
    if (const auto it = icons.find(row.hero_id); it != icons.end()) out.icon = it->second;
    if (row.matches > 0) {
        const KdaRatios averages{Ratio{row.kills, row.matches}, Ratio{row.deaths, row.matches},
                                 Ratio{row.assists, row.matches}};
        out.average_kda = format_kda(std::optional(averages));
    } else {
        out.average_kda = format_kda(std::optional<KdaRatios>{});
    }
    out.id = fmt::to_string(row.hero_id);
    out.kda = format_decimal(kda_ratio(row), 2, number_format().decimal_separator);
    out.matches = format_count(row.matches);
    if (const domain::Hero* hero = find_hero(heroes, row.hero_id)) out.name = hero->name;
    out.win_rate = row.matches > 0 ? format_percent(Ratio{row.wins, row.matches}) : std::string(no_value);
    out.win_ratio = row.matches > 0
                        ? static_cast<float>(static_cast<double>(row.wins) / static_cast<double>(row.matches))
                        : 0.5f;
    return out;
}

std::optional<ProfileHeroTableView> build_profile_hero_table(ProfileHeroTableState& state) {
    if (!state.hero_table) return std::nullopt;
    ProfileHeroTable& table = *state.hero_table;
    std::span<const domain::Hero> heroes;
    if (table.catalog) heroes = table.catalog->heroes;

    std::vector<PerHeroRow>& rows = table.summary.rows;
    restore_default_order(rows);
    const ProfileColumn column = state.sort_column;
    const bool descending = state.sort_descending;
    if (column == ProfileColumn::Name) {
        order_by_name(rows, heroes, descending);
    } else {
        std::ranges::stable_sort(rows, [&](const PerHeroRow& a, const PerHeroRow& b) {
            const double ka = numeric_key(a, column);
            const double kb = numeric_key(b, column);
            return descending ? total_order_less(kb, ka) : total_order_less(ka, kb);
        });
    }

    ProfileHeroTableView view{column, descending, {}};
    view.rows.reserve(rows.size());
    for (const PerHeroRow& row : rows) view.rows.push_back(profile_hero_row(heroes, row, table.icons));
    return view;
}

}  // namespace zendrift::view

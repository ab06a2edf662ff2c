#pragma once
// A player's counted matches (Ranked and Standard) by hero, and the profile's
// per-hero table built from them, without the interface toolkit (the player
// feature writes the table into `PlayerState`).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "domain/game_records.hpp"
#include "core/view/icon_map.hpp"
#include "core/view/number_format.hpp"

namespace zendrift::view {

struct PerHeroRow {
    std::uint32_t matches = 0;
    std::uint32_t wins = 0;
    std::uint32_t hero_id = 0;
    std::uint32_t kills = 0;
    std::uint32_t deaths = 0;
    std::uint32_t assists = 0;
    bool operator==(const PerHeroRow&) const = default;
};

struct PerHeroSummary {
    std::vector<PerHeroRow> rows;  // one per hero, matches descending, then hero id ascending
    std::uint32_t matches = 0;
    std::uint32_t wins = 0;
    std::uint32_t kills = 0;
    std::uint32_t deaths = 0;
    std::uint32_t assists = 0;
    bool operator==(const PerHeroSummary&) const = default;
};

PerHeroSummary per_hero_rows_from_matches(std::span<const domain::MatchSummary> matches);

enum class ProfileColumn : std::uint8_t { Name = 0, Matches = 1, WinRate = 2, Kda = 3 };
inline constexpr std::size_t profile_column_count = 4;

struct ProfileHeroRow {
    std::optional<images::Picture> icon;  // none: an empty image
    std::string average_kda;
    std::string id;
    std::string kda;
    std::string matches;
    std::string name;  // empty when the catalogue lacks the hero
    std::string win_rate;
    float win_ratio = 0.5f;
    std::uint32_t hero_id = 0;
};

// The shown player's table, finished on the worker: every row formatted once
// and every order the table heads can ask for, so that a click only picks.
struct ProfileHeroTable {
    std::vector<ProfileHeroRow> rows;  // default order: matches descending, then hero id
    // Indices into `rows`, by profile_order_index.
    std::array<std::vector<std::uint32_t>, profile_column_count * 2> orders;
    std::shared_ptr<const domain::CatalogData> catalog;
};

constexpr std::size_t profile_order_index(ProfileColumn column, bool descending) {
    return static_cast<std::size_t>(column) * 2 + (descending ? 1 : 0);
}

// The table part of the player view's feature state. The sort choice
// outlives the player shown.
struct ProfileHeroTableState {
    std::optional<ProfileHeroTable> hero_table;
    ProfileColumn sort_column = ProfileColumn::Matches;
    bool sort_descending = true;
};

// What one build gives the `PlayerState` global, in the order it is written.
struct ProfileHeroTableView {
    ProfileColumn sort_column = ProfileColumn::Matches;
    bool sort_descending = true;
    std::vector<ProfileHeroRow> rows;
};

ProfileHeroRow profile_hero_row(std::span<const domain::Hero> heroes, const PerHeroRow& row, const IconMap& icons);

// Worker: the rows of `summary` and their orders. Ties keep the default order.
ProfileHeroTable build_profile_hero_table(const PerHeroSummary& summary,
                                          std::shared_ptr<const domain::CatalogData> catalog, const IconMap& icons);

// None, and nothing to write, until a player view arrived; otherwise the
// finished rows in the chosen order.
std::optional<ProfileHeroTableView> profile_hero_table_view(const ProfileHeroTableState& state);

// The finished row of one hero; null when the player has none.
const ProfileHeroRow* find_profile_hero_row(const ProfileHeroTable& table, std::uint32_t hero);

}  // namespace zendrift::view

#pragma once
// The heroes table of the Heroes page: its order, its name filter and its
// rows, without the interface toolkit (the bridge writes them into
// `HeroesState`).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/game_records.hpp"
#include "core/view/icon_map.hpp"
#include "core/view/number_format.hpp"
#include "core/view/table_rules.hpp"

namespace zendrift::view {

// One hero of the heroes list, as the heroes-list task builds it.
struct HeroBoardRow {
    // The hero's matches × 12 / `pool_matches`; none when `pool_matches` is 0.
    std::optional<Ratio> pick_rate;
    // Bans / matches of its ban statistics; none without them or with 0 matches.
    std::optional<Ratio> ban_rate;
    std::string name;
    domain::Record record;
    std::uint32_t hero_id = 0;
    bool operator==(const HeroBoardRow&) const = default;
};

enum class HeroColumn : std::uint8_t { Name = 0, WinRate = 1, PickRate = 2, BanRate = 3, Matches = 4 };

// The list part of the Heroes page's feature state.
struct HeroList {
    std::vector<HeroBoardRow> rows;  // reordered by every build
    std::string query;               // exactly as typed
    IconMap icons;
    HeroColumn sort_column = HeroColumn::WinRate;
    bool sort_descending = true;
};

struct HeroListRow {
    std::optional<images::Picture> icon;  // none: an empty image
    std::string id;
    std::string name;
    std::string win_rate;
    std::string pick_rate;
    std::string ban_rate;
    std::string matches;
    float win_ratio = 0.5f;
    float pick_ratio = 0.0f;
};

// What one build gives the `HeroesState` global, in the order it is written
// (`hero_list_state` then becomes loaded).
struct HeroTable {
    HeroColumn sort_column = HeroColumn::WinRate;
    bool sort_descending = true;
    std::int32_t total = 0;  // rows before the name filter
    std::vector<HeroListRow> rows;
};

HeroListRow hero_table_row(const HeroBoardRow& row, const images::Picture* icon);

// Orders `list.rows` in place (by name, then by the chosen column) and builds
// the rows that pass the name filter.
HeroTable build_hero_table(HeroList& list);

}  // namespace zendrift::view

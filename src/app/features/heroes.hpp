#pragma once
// The heroes list of the Heroes page: its load for the chosen period and
// rank bracket, its name filter and sort rebuilt on the worker from the rows
// held, and the continuations that show what the load found.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "app/bridge/task_slot.hpp"
#include "app/features/features.hpp"
#include "app/globals/qml_records.hpp"
#include "domain/game_records.hpp"
#include "core/services/meta_filter.hpp"
#include "core/view/hero_table.hpp"
#include "core/view/load_outcome.hpp"

namespace zendrift::app {

class GlobalsHolder;

namespace features::heroes {

inline constexpr std::string_view LOG_TARGET = "zendrift::features::heroes";

// The lowest and highest tier of the brackets the selector offers after
// "all ranks", in its order.
inline constexpr std::array<services::meta::TierBracket, 4> rank_brackets{{{1, 3}, {4, 6}, {7, 9}, {10, 11}}};

// The selectors' choice (`period_index`, `rank_bracket_index`) as a filter;
// a value out of range reads as 30 days, or as all ranks.
services::meta::MetaFilter meta_filter_of(int period_index, int rank_bracket_index);

// "{lower} – {upper}" per bracket, by the catalogue's rank names ("" for a
// tier it lacks). `ranks` is ordered by tier.
std::array<std::string, 4> rank_bracket_labels(std::span<const domain::RankTier> ranks);

// One row per pick whose hero the catalogue knows, in the board's order.
// `heroes` is ordered by id.
std::vector<view::HeroBoardRow> list_rows(std::span<const domain::Hero> heroes, const domain::Board& board);

// One list value as the continuation takes it: the rows and icons, ordered
// and with the text and order they were built under, and the finished table.
struct ListValue {
    view::HeroList list;
    view::HeroTable table;
};

// Interface thread, the list's entry points. A text or a column click
// rebuilds the table on the worker; a later change, or a list loaded since,
// wins over a rebuild still under way.
void load(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals);
void filter(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals, std::string text);
void sort(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals, int column);
// Reads the selectors, then reloads the list and an open hero page.
void change_meta_filter(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals);

// The task behind the list, in the list slot.
boost::asio::awaitable<void> load_list(RequestTicket ticket, std::shared_ptr<HeroesFeature> feature,
                                       services::meta::MetaFilter filter);

// The continuations of load_list, run under its ticket.
void show_rank_brackets(GlobalsHolder& globals, const std::array<std::string, 4>& labels);
void show(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals, ListValue value);
void show_outcome(GlobalsHolder& globals, view::LoadOutcomeCodes codes);
void show_error(GlobalsHolder& globals, view::UiErrorCode code);

// Interface thread, once: the list's handlers.
void install(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals);

}  // namespace features::heroes
}  // namespace zendrift::app

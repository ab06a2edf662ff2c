#pragma once
// The side-by-side comparison of two to four ticked players: the columns and
// their best values, the task that gathers the players' lines, its display,
// and the way in and out of it.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "app/features/features.hpp"
#include "app/features/friends.hpp"
#include "app/globals/states.hpp"
#include "core/view/icon_map.hpp"

namespace zendrift::app {

class GlobalsHolder;

namespace features::friends::comparing {

// At most this many heroes in common, the most played together first.
inline constexpr std::size_t MAX_COMMON_HEROES = 6;
inline constexpr std::size_t FAVOURITE_HEROES = 3;

// One hero cell of a compared player.
struct HeroCellText {
    std::string name;     // empty when the catalogue does not know the hero
    std::string figures;  // "{win rate} · {matches}"; empty without a record on the hero
    std::uint32_t hero_id = 0;
    bool best = false;
    bool operator==(const HeroCellText&) const = default;
};

// One compared player, every text formatted.
struct ComparisonColumn {
    std::vector<HeroCellText> favourite_heroes;
    std::vector<HeroCellText> heroes_in_common;  // as long in every column
    std::string account_id;
    std::string name;
    std::string initial;
    std::string rank;
    std::string win_rate;
    std::string matches;
    std::string kda;
    std::string averages;
    std::optional<images::Picture> avatar;
    std::optional<images::Picture> badge;
    bool best_rank = false;
    bool best_win_rate = false;
    bool best_matches = false;
    bool best_kda = false;
};

struct ComparisonResult {
    std::vector<ComparisonColumn> columns;
    view::IconMap hero_icons;
};

HeroCellText record_cell_text(std::span<const domain::Hero> heroes, std::uint32_t hero_id,
                              const std::optional<view::PerHeroRow>& tally, bool best);

// One column per line, in the lines' order; the lines' pictures move into them.
std::vector<ComparisonColumn> build_columns(std::vector<FriendSummary> lines, const domain::CatalogData& catalog);

// Interface thread: shows the comparison loading and starts it, only with
// MIN_COMPARE to MAX_COMPARE players ticked; any other count is refused
// here, whatever raised the action.
void compare_ticked(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals);
// Interface thread: back to the ladder; the comparison's task and results in flight are dropped.
void leave(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals);

// The comparison task: the ticked players' lines (those the ladder holds as
// they are, whatever their age; the others loaded), the columns and the
// hero icons, posted once.
boost::asio::awaitable<void> load(std::shared_ptr<FriendsFeature> feature, RequestTicket ticket);

// Continuations (interface thread, request already checked).
void show(GlobalsHolder& globals, ComparisonResult result);
void show_error(GlobalsHolder& globals, UiErrorCode::Value code);

// Interface thread, once: the handlers of compare_ticked and back_to_ladder.
void install(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals);

}  // namespace features::friends::comparing
}  // namespace zendrift::app

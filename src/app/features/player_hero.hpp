#pragma once
// The page of the shown player on one hero, inside the profile. Opening it
// shows at once the header taken from the per-hero table, then loads the
// player's figures on the hero: per-minute tiles, the age of the last game,
// the items bought by tier and the builds played.
//
//   player_hero::open(feature, globals, hero, ladder); // a row of the per-hero table
//   player_hero::close(feature, globals);      // back to the profile

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QAbstractItemModel>

#include <boost/asio/awaitable.hpp>

#include "app/bridge/bridge.hpp"
#include "app/bridge/task_slot.hpp"
#include "app/features/features.hpp"
#include "app/globals/qml_records.hpp"
#include "app/globals/states.hpp"
#include "core/view/loadout.hpp"
#include "core/view/per_hero.hpp"
#include "core/view/time_texts.hpp"
#include "domain/game_records.hpp"

namespace zendrift::app {

class GlobalsHolder;

namespace features::player_hero {

// A per-minute figure as a count: rounded half away from zero, negative
// values and NaN as 0, past the 32-bit range as its largest value.
std::uint32_t per_minute_count(double value);

// What the player's career on the hero adds to the page header; a figure the
// statistics do not give shows as "—".
struct PerMinuteSummary {
    std::string souls_per_min_text;
    std::string damage_per_min_text;
    std::string accuracy_text;
    view::RelativeAge last_played;
};

PerMinuteSummary per_minute_summary(const domain::HeroCareer& career, std::int64_t now);

// One value of the page's load, built on the worker.
struct PlayerHeroView {
    std::optional<PerMinuteSummary> details;  // none: no career on this hero
    view::Loadout loadout;
};

// The page header from the per-hero figures of the player view (the first
// row of that hero), without per-minute figures; none when the player has
// no row for the hero.
std::optional<PlayerHeroSummary> summary_from_stats(const view::ProfileHeroTable& stats, std::uint32_t hero);

// A newer header from the per-hero figures over the one on screen: the
// figures of the table are replaced, those of the page's load are kept.
PlayerHeroSummary merge_table_figures(const PlayerHeroSummary& on_screen, PlayerHeroSummary fresh);

// Interface thread. Opens the page when the shown player has played the hero;
// otherwise nothing changes.
// `ladder`: the followed players' ladder on the hero, built by the caller.
void open(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals, std::uint32_t hero,
          std::unique_ptr<QAbstractItemModel> ladder);
// Interface thread. Starts the page's load; nothing before a player view was shown.
void load(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals, std::uint32_t hero);
// Interface thread. Stops the load; what the page showed stays in the globals.
void close(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals);
// Interface thread. Loads the open page again, if a page is open.
void retry(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals);

// The task behind the page, in the player-hero slot.
boost::asio::awaitable<void> load_page(RequestTicket ticket, std::shared_ptr<const Bridge> shared,
                                       std::shared_ptr<const domain::CatalogData> catalog, std::uint32_t account,
                                       std::uint32_t hero);

// Continuations of load_page, run under its ticket.
void show(GlobalsHolder& globals, PlayerHeroView view);
void show_error(GlobalsHolder& globals, UiErrorCode::Value code);

// Interface thread, once: open_player_hero, back_to_profile, retry_player_hero.
void install(const std::shared_ptr<PlayerFeature>& feature, const std::shared_ptr<FriendsFeature>& friends,
             GlobalsHolder& globals);

}  // namespace features::player_hero
}  // namespace zendrift::app

/*
 * Puts one hero's page over a player's profile in two steps: at once a header from the per-hero
 * table the feature already holds, then the figures, items and builds that a background load
 * delivers. open writes the header and calls load, which starts load_page in the player-hero slot;
 * the load's values are built by page_value and put on screen by show, and a failure code goes to
 * show_error. The feature's mutex guards the table, the account and the open hero, and it is held
 * only for short reads and writes, not during the load.
 */
#include "app/features/player_hero.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "app/features/loadout.hpp"
#include "app/features/loadout_rows.hpp"
#include "app/bridge/ui_error_code.hpp"
#include "app/bridge/view_load.hpp"
#include "app/features/friends.hpp"
#include "app/globals/globals_holder.hpp"
#include "core/services/player_hero_insights.hpp"
#include "core/view/number_format.hpp"
#include "domain/text/decimal_id.hpp"
#include "platform/clock.hpp"

namespace zendrift::app::features::player_hero {

namespace {

namespace asio = boost::asio;

QString text(const std::string& value) { return QString::fromStdString(value); }

// The arguments are taken by value, so the coroutine's frame owns the bridge, the catalogue and
// the insights that loadout::load is given for as long as the await lasts. Without a career,
// details stays empty and show then hides the last game's age; the loadout is loaded either way.
asio::awaitable<PlayerHeroView> page_value(std::shared_ptr<const Bridge> shared,
                                           std::shared_ptr<const domain::CatalogData> catalog,
                                           domain::PlayerHeroInsights insights) {
    PlayerHeroView value;
    if (insights.career) value.details = per_minute_summary(*insights.career, platform::unix_now());
    auto loading = loadout::load(*shared, *catalog, insights.item_tiers, insights.builds);
    value.loadout = co_await std::move(loading);
    co_return value;
}

}  // namespace

std::uint32_t per_minute_count(double value) {
    constexpr std::uint32_t largest = std::numeric_limits<std::uint32_t>::max();
    const double rounded = std::round(value);
    // Written as a negation because every ordered comparison with NaN is false. A value such as
    // 0.4, which rounds to 0, leaves here as well.
    if (!(rounded > 0.0)) return 0;  // NaN too
    // Converting a double outside the target's range is undefined, so the bound is tested before
    // the cast. 4294967295 is exact as a double; 812.5 passes both tests and becomes 813.
    if (rounded >= static_cast<double>(largest)) return largest;
    return static_cast<std::uint32_t>(rounded);
}

PerMinuteSummary per_minute_summary(const domain::HeroCareer& career, std::int64_t now) {
    // An absent figure stays distinct from zero: nullopt gives the no-value text, while 0.0 is
    // formatted as a count of 0.
    const auto count_text = [](std::optional<double> figure) {
        return figure ? view::format_count(per_minute_count(*figure)) : std::string(view::no_value);
    };
    PerMinuteSummary summary;
    summary.souls_per_min_text = count_text(career.souls_per_min);
    summary.damage_per_min_text = count_text(career.damage_per_min);
    summary.accuracy_text = career.accuracy ? view::format_percent(*career.accuracy) : std::string(view::no_value);
    summary.last_played = view::relative_age(now, career.last_played);
    return summary;
}

// Copies the table's finished texts and leaves the per-minute, accuracy and last-played fields at
// their defaults, for show to fill in.
std::optional<PlayerHeroSummary> summary_from_stats(const view::ProfileHeroTable& stats, std::uint32_t hero) {
    const view::ProfileHeroRow* found = view::find_profile_hero_row(stats, hero);
    if (found == nullptr) return std::nullopt;
    const view::ProfileHeroRow& row = *found;

    PlayerHeroSummary summary;
    summary.hero_icon = show_picture(summary.pictures, PictureHandle(row.icon));
    summary.kda_text = text(row.kda);
    summary.matches_text = text(row.matches);
    summary.hero_name = text(row.name);
    summary.win_rate_text = text(row.win_rate);
    summary.win_fraction = row.win_ratio;
    return summary;
}

// Starts from the fresh header and copies back the six fields that show fills from the page's
// load. The two lists have to agree: a field added to show but not here would be lost in the
// merge.
PlayerHeroSummary merge_table_figures(const PlayerHeroSummary& on_screen, PlayerHeroSummary fresh) {
    fresh.last_played_count = on_screen.last_played_count;
    fresh.last_played_unit = on_screen.last_played_unit;
    fresh.accuracy_text = on_screen.accuracy_text;
    fresh.damage_per_min_text = on_screen.damage_per_min_text;
    fresh.souls_per_min_text = on_screen.souls_per_min_text;
    fresh.has_last_played = on_screen.has_last_played;
    return fresh;
}

void open(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals, std::uint32_t hero,
          std::unique_ptr<QAbstractItemModel> ladder) {
    PlayerState* state = globals.player_state();
    {
        // Both early returns come before the first write, so a hero without a row leaves the page
        // and open_hero as they were. The scope ends before load is called, because load locks the
        // same mutex.
        std::lock_guard lock(feature->mutex);
        const std::optional<view::ProfileHeroTable>& stats = feature->state.hero_table.hero_table;
        if (!stats) return;
        std::optional<PlayerHeroSummary> header = summary_from_stats(*stats, hero);
        if (!header) return;
        state->set_player_hero(std::move(*header));
        feature->state.open_hero = hero;
    }
    // Without this, the lists of a hero opened earlier would stand under the new header until show
    // replaces them.
    state->set_player_hero_items(nullptr);
    state->set_player_hero_builds(nullptr);
    state->set_player_hero_ladder(std::move(ladder));
    // Started before the page is made: the cached copy is read while the
    // page's items are created, and the page is made in the loading state.
    load(feature, globals, hero);
    state->set_player_hero_open(true);
}

void load(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals, std::uint32_t hero) {
    std::uint32_t account = 0;
    std::shared_ptr<const domain::CatalogData> catalog;
    {
        // The account and the catalogue pointer are copied out under the lock, so the task runs
        // without it and the catalogue lives on even if the table is replaced meanwhile.
        std::lock_guard lock(feature->mutex);
        const std::optional<view::ProfileHeroTable>& stats = feature->state.hero_table.hero_table;
        if (!feature->state.account || !stats || !stats->catalog) return;
        account = *feature->state.account;
        catalog = stats->catalog;
    }
    // Set only after the checks above: an early return must not leave the page waiting for a load
    // that was not started.
    globals.player_state()->set_player_hero_state(LoadState::Loading);
    std::shared_ptr<const Bridge> shared = feature->bridge;
    // The lambda borrows shared and catalog by reference, so it has to run before load returns;
    // load_page then takes its own copies by value.
    feature->player_hero_slot.start(*feature->bridge->runtime,
                                    [&shared, &catalog, account, hero](RequestTicket ticket) {
                                        return load_page(std::move(ticket), shared, catalog, account, hero);
                                    });
}

// The running load is aborted before the open hero is cleared. With open_hero empty, a later retry
// does nothing.
void close(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals) {
    feature->player_hero_slot.abort();
    {
        std::lock_guard lock(feature->mutex);
        feature->state.open_hero.reset();
    }
    globals.player_state()->set_player_hero_open(false);
}

// The hero is copied out so that the lock is released when load takes it again. The header and the
// lists stay on screen; only the load state goes back to Loading.
void retry(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals) {
    std::optional<std::uint32_t> hero;
    {
        std::lock_guard lock(feature->mutex);
        hero = feature->state.open_hero;
    }
    if (hero) load(feature, globals, *hero);
}

asio::awaitable<void> load_page(RequestTicket ticket, std::shared_ptr<const Bridge> shared,
                                std::shared_ptr<const domain::CatalogData> catalog, std::uint32_t account,
                                std::uint32_t hero) {
    // call and build capture the pointers by value, so each holds its own share of the bridge and
    // the catalogue while the load runs.
    auto call = [shared, catalog, account, hero](bridge::ValueSender<domain::PlayerHeroInsights> sender) {
        return services::player::hero_insights(shared->services.storage, shared->services.api, account, hero,
                                               catalog, std::move(sender));
    };
    auto build = [shared, catalog](domain::PlayerHeroInsights insights) {
        return page_value(shared, catalog, std::move(insights));
    };
    auto showing = [](GlobalsHolder& live, PlayerHeroView view) { show(live, std::move(view)); };
    // The page has no stale-data banner: a failed refresh keeps the cached
    // page as it is, and only logs.
    auto finish = [](GlobalsHolder& live, view::LoadOutcomeCodes codes) {
        if (codes.failure != view::UiErrorCode::None) show_error(live, bridge::to_interface(codes.failure));
    };
    auto loading = bridge::load_view<domain::PlayerHeroInsights>(shared->globals, std::move(ticket), std::move(call),
                                                                 std::move(build), std::move(showing),
                                                                 std::move(finish));
    co_await std::move(loading);
}

// Edits a copy of the header on screen, so the name, icon and table figures written by open
// survive the load.
void show(GlobalsHolder& globals, PlayerHeroView view) {
    PlayerState* state = globals.player_state();
    PlayerHeroSummary summary = state->player_hero();
    if (view.details) {
        summary.souls_per_min_text = text(view.details->souls_per_min_text);
        summary.damage_per_min_text = text(view.details->damage_per_min_text);
        summary.accuracy_text = text(view.details->accuracy_text);
        summary.last_played_count = view.details->last_played.count;
        summary.last_played_unit = static_cast<RelativeTimeUnit::Value>(view.details->last_played.unit);
        summary.has_last_played = true;
    } else {
        // Without a career only the age is switched off; the three texts keep what the header
        // already had.
        summary.has_last_played = false;
    }
    state->set_player_hero(std::move(summary));
    state->set_player_hero_items(to_model(view.loadout.tiers));
    state->set_player_hero_builds(to_model(view.loadout.builds));
    // Comes last, when the header and both lists are already in place.
    state->set_player_hero_state(LoadState::Loaded);
}

void show_error(GlobalsHolder& globals, UiErrorCode::Value code) {
    PlayerState* state = globals.player_state();
    // The code is stored before the state changes, so whatever reacts to Failed finds the matching
    // reason.
    state->set_player_hero_error(code);
    state->set_player_hero_state(LoadState::Failed);
}

void install(const std::shared_ptr<PlayerFeature>& feature, const std::shared_ptr<FriendsFeature>& friends,
             GlobalsHolder& globals) {
    // The handlers outlive this call, so they keep a handle and ask it for the live globals on
    // each use instead of holding the reference.
    const GlobalsHandle handle(globals);
    PlayerState* state = globals.player_state();
    state->install(&PlayerState::open_player_hero, [handle, feature, friends](const QString& hero_text) {
        GlobalsHolder* live = handle.upgrade();
        const std::optional<std::uint32_t> hero = text::parse_u32(hero_text.toStdString());
        // Globals already gone, or text that does not parse as a 32-bit id, end the handler before
        // the ladder is built.
        if (!live || !hero) return;
        // The shown player's row is the marked one on this page.
        auto ladder = friends::hero_ladder_rows(friends, *hero, feature->account());
        open(feature, *live, *hero, std::move(ladder));
    });
    state->install(&PlayerState::back_to_profile, [handle, feature] {
        if (GlobalsHolder* live = handle.upgrade()) close(feature, *live);
    });
    state->install(&PlayerState::retry_player_hero, [handle, feature] {
        if (GlobalsHolder* live = handle.upgrade()) retry(feature, *live);
    });
}

}  // namespace zendrift::app::features::player_hero

/*
 * Loads, shows and refreshes a player's profile, with its match history and its table of heroes.
 * `open` clears the screen's fields and starts a load; `load_view` gathers the catalogue, the
 * favourites and the snapshot on the worker; `show` writes the finished view and `finish_load`
 * settles the errors. The history has its own slot, so changing a filter picks rows again from the
 * kept matches without a new load. The filter, the matches and the hero table are shared between
 * the interface thread and the worker under the feature's mutex.
 */
#include "app/features/player.hpp"

#include <algorithm>
#include <utility>

#include "app/bridge/post.hpp"
#include "app/bridge/ui_error_code.hpp"
#include "app/bridge/view_load.hpp"
#include "app/features/player_hero.hpp"
#include "app/features/player_rows.hpp"
#include "app/globals/row_roles.hpp"
#include "core/view/table_rules.hpp"
#include "app/globals/globals_holder.hpp"
#include "core/services/player_snapshot.hpp"
#include "platform/log.hpp"

namespace zendrift::app::features::player {
namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

// Writes the finished per-hero table in the chosen order; nothing before the
// first view of a player.
void write_hero_table(const view::ProfileHeroTableState& table, PlayerState& state) {
    std::optional<view::ProfileHeroTableView> shown = view::profile_hero_table_view(table);
    if (!shown) return;
    // The column and direction are taken from the same view as the rows, so the sort mark on
    // screen agrees with their order.
    state.set_hero_stats_sort_column(static_cast<int>(shown->sort_column));
    state.set_hero_stats_descending(shown->sort_descending);
    state.set_hero_stats_rows(to_model(shown->rows));
}

// Translates the choices on screen into the filter the core understands. `open`, `show` and
// `apply_history_filters` all use it, so equal choices give equal filters, which the comparison in
// `show` relies on.
view::HistoryFilter filter_on_screen(const PlayerState& state) {
    view::HistoryFilter filter;
    filter.hero = state.history_hero_filter().toStdString();
    // The index on screen is not the stored result: 1 gives 1, but 2 gives 0. Index 0, the reset
    // value, and unknown indices give all results.
    switch (state.history_result_filter()) {
        case 1: filter.result = 1; break;
        case 2: filter.result = 0; break;
        default: filter.result = view::all_results; break;
    }
    // Indices 1 to 3 follow the order on screen and are mapped by name, so they need not match the
    // values of `MatchKind`. Index 0 and unknown ones give every queue.
    switch (state.history_queue_filter()) {
        case 1: filter.queue = static_cast<std::uint8_t>(domain::MatchKind::Ranked); break;
        case 2: filter.queue = static_cast<std::uint8_t>(domain::MatchKind::Standard); break;
        case 3: filter.queue = static_cast<std::uint8_t>(domain::MatchKind::StreetBrawl); break;
        default: filter.queue = view::all_queues; break;
    }
    return filter;
}

// The shown count belongs to the pick and the total to all the stored matches, so changing a
// filter moves only the first.
void write_history(const view::ShownMatches& shown, const std::string& total_count_text, PlayerState& state) {
    state.set_history_shown_count_text(text(shown.count_text));
    state.set_history_shown_count(shown.count);
    state.set_history_total_count_text(text(total_count_text));
    state.set_history_rows(to_model(shown.rows));
}

boost::asio::awaitable<void> pick_history(std::shared_ptr<const Bridge> bridge, RequestTicket ticket,
                                          std::shared_ptr<const view::StoredMatches> matches,
                                          view::HistoryFilter filter) {
    // The rows are picked while the capture is initialised, that is, here on the worker; the
    // continuation only writes them. It also holds `matches`, whose total text it reads later on
    // the interface thread.
    Continuation showing = [matches, shown = view::shown_matches(*matches, filter)](GlobalsHolder& live) {
        write_history(shown, matches->total_count_text, *live.player_state());
    };
    bridge::post(bridge->globals, std::move(ticket), std::move(showing));
    co_return;
}

// The slot's ticket drops the rows of a pick that a later one replaced.
void start_pick(const std::shared_ptr<PlayerFeature>& feature, std::shared_ptr<const view::StoredMatches> matches,
                view::HistoryFilter filter) {
    // The lambda borrows the parameters of `start_pick` and moves them on, so it is good for one
    // call, made before `start` returns.
    feature->history_slot.start(*feature->bridge->runtime, [&](RequestTicket ticket) {
        return pick_history(feature->bridge, std::move(ticket), std::move(matches), std::move(filter));
    });
}

// The view with its history already picked under the filter last set on
// screen, so that the continuation only writes the rows.
boost::asio::awaitable<view::PlayerView> view_with_history(std::shared_ptr<PlayerFeature> feature,
                                                           images::ImageStores stores,
                                                           std::shared_ptr<const domain::CatalogData> catalog,
                                                           domain::PlayerSnapshot snapshot, bool is_favourite) {
    auto building = view::load_player_view(std::move(stores), std::move(catalog), std::move(snapshot), is_favourite);
    view::PlayerView view = co_await std::move(building);
    {
        // The filter is read after the wait, not before, so that a change made while the pictures
        // loaded is taken in. The lock covers just the copy: the picking below works on local
        // data, and no wait happens while the lock is held.
        std::lock_guard lock(feature->mutex);
        view.history_filter = feature->state.history_filter;
    }
    view.history = view::shown_matches(view.matches, view.history_filter);
    co_return view;
}

void start_load(const std::shared_ptr<PlayerFeature>& feature, std::uint32_t account, bool forced) {
    // The slot takes the one request number of this load: no other move of
    // the counter, so the new task's results are current.
    feature->view_slot.start(*feature->bridge->runtime, [&feature, account, forced](RequestTicket ticket) {
        // `feature` is only borrowed until `start` returns; the coroutine's own copy keeps it
        // alive from then on.
        return load_view(feature, std::move(ticket), account, forced);
    });
}

}  // namespace

// Zero and the empty text are the values that `filter_on_screen` reads as "no filter". This
// changes the fields alone; the rows stay until a pick or a new view replaces them.
void reset_player_fields(GlobalsHolder& globals) {
    PlayerState* state = globals.player_state();
    state->set_history_result_filter(0);
    state->set_history_queue_filter(0);
    state->set_history_hero_filter(QString());
}

void open(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals, std::uint32_t account) {
    {
        // The account goes in first, because `update_me_mark` below reads it back. The open hero
        // is dropped with it, or `show` would look for the previous player's hero in the new
        // table.
        std::lock_guard lock(feature->mutex);
        feature->state.account = account;
        feature->state.open_hero.reset();
    }
    // A hero page still loading belongs to the player being left.
    feature->player_hero_slot.abort();
    PlayerState* state = globals.player_state();
    state->set_view_state(LoadState::Loading);
    // The banner and the refresh mark of the previous player would otherwise stay on while the new
    // one loads.
    state->set_stale_error(UiErrorCode::None);
    state->set_player_hero_open(false);
    state->set_refreshing(false);
    globals.match_detail_state()->set_detail_open(false);
    reset_player_fields(globals);
    // A pick under the filters just cleared would land on the new player's screen.
    feature->history_slot.abort();
    {
        // Must follow the reset, so that the cleared filter is the one kept, and come before
        // `start_load`, whose worker reads it under this same lock.
        std::lock_guard lock(feature->mutex);
        feature->state.history_filter = filter_on_screen(*state);
    }
    // Done before the load starts, so the mark is right for the new player while the rest is still
    // loading.
    update_me_mark(feature, globals);
    start_load(feature, account, false);
}

void refresh(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals) {
    const std::optional<std::uint32_t> account = feature->account();
    if (!account) return;
    PlayerState* state = globals.player_state();
    // With no loaded profile on screen, after a failure for instance, there is nothing to keep:
    // the player is opened from the start, loading state included.
    if (state->view_state() != LoadState::Loaded) {
        open(feature, globals, *account);
        return;
    }
    // The profile stays in view during a refresh, with only this mark on; `finish_load` takes it
    // off.
    state->set_refreshing(true);
    start_load(feature, *account, true);
}

boost::asio::awaitable<void> load_view(std::shared_ptr<PlayerFeature> feature, RequestTicket ticket,
                                       std::uint32_t account, bool forced) {
    const std::shared_ptr<Bridge> bridge = feature->bridge;
    // The ticket is copied here since `load_view` of the bridge takes it by move further down.
    auto waiting = bridge::catalog_or_report(bridge, ticket, [](GlobalsHolder& live, view::UiErrorCode error) {
        show_error(live, bridge::to_interface(error));
    });
    std::shared_ptr<const domain::CatalogData> catalog = co_await std::move(waiting);
    if (!catalog) co_return;

    // Stays false when the favourites cannot be read: the star is a detail, and its failure is
    // logged without holding up the profile.
    bool is_favourite = false;
    auto listing = storage::favorites::list(bridge->services.storage);
    auto favourites = co_await std::move(listing);
    if (favourites) {
        is_favourite = std::ranges::any_of(*favourites, [account](const storage::FavoriteRow& row) {
            return row.account_id == account;
        });
    } else {
        log::warn(LOG_TARGET, "favourites unavailable", {log::display("error", favourites.error().display())});
    }

    auto call = [api = bridge->services.api, storage = bridge->services.storage, account,
                 forced](bridge::ValueSender<domain::PlayerSnapshot> sender) {
        return services::player::snapshot(account, forced, api, storage, std::move(sender));
    };
    // Every capture is copied out at each call, so the builder can serve a cached snapshot and
    // then a fresh one. `is_favourite` is as old as the read above, which is why `show` prefers
    // the star on screen.
    auto build = [feature, stores = images::ImageStores{bridge->images.store, bridge->images.memory},
                  catalog = catalog, is_favourite](domain::PlayerSnapshot snapshot) {
        return view_with_history(feature, stores, catalog, std::move(snapshot), is_favourite);
    };
    auto shown = [feature](GlobalsHolder& live, view::PlayerView view) { show(feature, live, std::move(view)); };
    auto finish = [](GlobalsHolder& live, view::LoadOutcomeCodes codes) {
        finish_load(live, bridge::to_interface(codes.failure), bridge::to_interface(codes.stale));
    };
    // A forced load tells the bridge that the cached copy is already on screen; an opening asks
    // for it to be shown while the fresh one is on its way.
    auto loading = bridge::load_view<domain::PlayerSnapshot>(bridge->globals, std::move(ticket), std::move(call),
                                                             std::move(build), std::move(shown), std::move(finish),
                                                             forced ? bridge::CachedCopy::OnScreen : bridge::CachedCopy::Show);
    co_await std::move(loading);
}

// Writes a whole view on the interface thread, and may run again for the same player when fresh
// data follows a cached copy. The order matters: header and figures, then the history, then what
// is kept under the lock, and the loaded state at the very end.
void show(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals, view::PlayerView view) {
    PlayerState* state = globals.player_state();
    const std::optional<std::uint32_t> own = feature->bridge->own_account.get();

    ProfileHeader header;
    header.account_text = QString::number(view.account);
    const ProfileHeader on_screen = state->current_profile();
    // The star may have been toggled since the task read the favourites.
    header.is_favourite = on_screen.account_text == header.account_text ? on_screen.is_favourite : view.is_favourite;
    // The own account is read now and not by the worker, so a choice made during the load counts.
    header.is_me = own && *own == view.account;
    header.initial = text(view.initial);
    header.name = text(view.name);
    header.rank_text = text(view.rank_text);
    const PictureHandle avatar(view.avatar);
    header.has_avatar = avatar.has_picture();
    header.avatar = show_picture(header.pictures, avatar);
    const PictureHandle rank_image(view.rank_image);
    header.has_rank_image = rank_image.has_picture();
    header.rank_image = show_picture(header.pictures, rank_image);
    state->set_current_profile(header);

    state->set_matches_text(text(view.matches_text));
    state->set_wins_text(text(view.wins_text));
    state->set_losses_text(text(view.losses_text));
    state->set_win_rate_text(text(view.win_rate_text));
    state->set_win_rate(view.win_rate);
    state->set_kda_text(text(view.kda_text));
    state->set_average_kda_text(text(view.average_kda_text));
    state->set_heroes_played_text(text(view.heroes_played_text));

    state->set_recent_form(to_model(view.recent_form));
    state->set_activity_months(to_model(view.activity_months));

    // Shared and constant from here on, so a pick on the worker can read the matches without the
    // lock, even after a newer view has replaced them in the feature.
    auto matches = std::make_shared<const view::StoredMatches>(std::move(view.matches));
    // Say the worker picked for all queues and the user chose index 1 meanwhile: the filters
    // differ, the rows in the view are not written, and a new pick runs. If nothing changed, they
    // are equal and the rows go straight in.
    const view::HistoryFilter filter_shown = filter_on_screen(*state);
    if (view.history_filter == filter_shown) {
        // Its own pick is current: a pick of an older filter, or over older
        // rows, still under way must not replace it.
        feature->history_slot.abort();
        write_history(view.history, matches->total_count_text, *state);
    } else {
        // The filter changed after the worker read it.
        start_pick(feature, matches, filter_shown);
    }
    {
        // One hold, so that what is kept always matches the rows on screen.
        std::lock_guard lock(feature->mutex);
        // Moved only now, since both branches above still needed the pointer.
        feature->state.matches = std::move(matches);
        feature->state.history_filter = filter_shown;
        // Only the table itself is replaced; the column and direction kept beside it stay, so a
        // refresh does not undo the user's sorting.
        feature->state.hero_table.hero_table = std::move(view.hero_table);
        if (const std::optional<std::uint32_t> hero = feature->state.open_hero) {
            // The open player-hero page follows the new table figures; a hero
            // no longer among the player's keeps its header.
            if (std::optional<PlayerHeroSummary> fresh =
                    player_hero::summary_from_stats(*feature->state.hero_table.hero_table, *hero)) {
                state->set_player_hero(player_hero::merge_table_figures(state->player_hero(), std::move(*fresh)));
            }
        }
        // Still under the lock, since it reads the table that was just stored.
        write_hero_table(feature->state.hero_table, *state);
    }
    // Last: a screen that reads "loaded" finds every row of this view.
    state->set_view_state(LoadState::Loaded);
}

// For a load that stops before any snapshot, when the catalogue is not there. Unlike
// `finish_load`, it replaces the profile even if one is on screen.
void show_error(GlobalsHolder& globals, UiErrorCode::Value code) {
    PlayerState* state = globals.player_state();
    state->set_error_kind(code);
    state->set_view_state(LoadState::Failed);
}

// Ends a load with at most one message. `nothing_to_show` fails the page, or becomes the banner if
// a profile is already loaded; without it, `cached_kept` goes to the banner.
void finish_load(GlobalsHolder& globals, UiErrorCode::Value nothing_to_show, UiErrorCode::Value cached_kept) {
    PlayerState* state = globals.player_state();
    state->set_refreshing(false);
    if (nothing_to_show != UiErrorCode::None) {
        // A refresh whose cache row is gone (a failed write, the purge of old
        // rows) still has the profile on screen: keep it, under the banner.
        if (state->view_state() == LoadState::Loaded) {
            state->set_stale_error(nothing_to_show);
            return;
        }
        state->set_error_kind(nothing_to_show);
        state->set_view_state(LoadState::Failed);
        return;
    }
    // Also runs with `None` after a load without errors, which takes away the banner of an earlier
    // failure.
    state->set_stale_error(cached_kept);
}

void mark_favourite(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals, std::uint32_t account,
                    bool is_favourite) {
    const std::optional<std::uint32_t> shown = feature->account();
    // The star may be toggled for a player other than the one shown; the header is then left
    // alone.
    if (!shown || *shown != account) return;
    PlayerState* state = globals.player_state();
    // The header is one value: it is copied, changed and set again, so its other fields keep what
    // `show` wrote.
    ProfileHeader header = state->current_profile();
    header.is_favourite = is_favourite;
    state->set_current_profile(header);
}

void update_me_mark(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals) {
    const std::optional<std::uint32_t> shown = feature->account();
    const std::optional<std::uint32_t> own = feature->bridge->own_account.get();
    // Both must hold a value: comparing the optionals themselves would make "no player" and "no
    // own account" equal and set the mark.
    const bool is_me = shown && own && *shown == *own;
    PlayerState* state = globals.player_state();
    ProfileHeader header = state->current_profile();
    // The header is set again only on a real change, while the navigation's flag below is written
    // each time.
    if (header.is_me != is_me) {
        header.is_me = is_me;
        state->set_current_profile(header);
    }
    globals.navigation()->set_my_profile_set(is_me);
}

void sort_hero_table(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals, int column) {
    // Checked before the cast, because the column comes from the interface as a plain number.
    // `Kda` is taken as the last column: one added after it would be refused here.
    if (column < 0 || column > static_cast<int>(view::ProfileColumn::Kda)) return;
    const auto chosen = static_cast<view::ProfileColumn>(column);
    // Held from the change of order to the writing of the rows, so the rows on screen match the
    // order kept. No new load is needed: the stored table is sorted again.
    std::lock_guard lock(feature->mutex);
    view::ProfileHeroTableState& table = feature->state.hero_table;
    view::click_sort_column(table.sort_column, table.sort_descending, chosen);
    write_hero_table(table, *globals.player_state());
}

void apply_history_filters(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals) {
    view::HistoryFilter filter = filter_on_screen(*globals.player_state());
    std::shared_ptr<const view::StoredMatches> matches;
    {
        std::lock_guard lock(feature->mutex);
        // Kept even when there are no matches yet: a first load still under way reads it in
        // `view_with_history` and picks its rows under it.
        feature->state.history_filter = filter;
        matches = feature->state.matches;
    }
    // Outside the lock, on a shared copy of the matches. With none loaded there is nothing to pick
    // from, and the filter just kept is enough.
    if (matches) start_pick(feature, std::move(matches), std::move(filter));
}

void install(const std::shared_ptr<PlayerFeature>& feature, GlobalsHolder& globals) {
    // The handlers go through this handle at each call, so none of them reaches the globals once
    // the upgrade gives null.
    const GlobalsHandle handle(globals);
    PlayerState* state = globals.player_state();
    state->install(&PlayerState::retry_player, [handle, feature] {
        GlobalsHolder* live = handle.upgrade();
        if (live == nullptr) return;
        // Retry opens the same player afresh instead of refreshing, which brings back the loading
        // state. The account is a copy, so `open` can store it again while using it.
        if (const std::optional<std::uint32_t> account = feature->account()) open(feature, *live, *account);
    });
    state->install(&PlayerState::refresh_player, [handle, feature] {
        if (GlobalsHolder* live = handle.upgrade()) refresh(feature, *live);
    });
    state->install(&PlayerState::history_filters_changed, [handle, feature] {
        if (GlobalsHolder* live = handle.upgrade()) apply_history_filters(feature, *live);
    });
    state->install(&PlayerState::sort_hero_stats, [handle, feature](int column) {
        if (GlobalsHolder* live = handle.upgrade()) sort_hero_table(feature, *live, column);
    });
}

}  // namespace zendrift::app::features::player

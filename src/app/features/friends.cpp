/*
 * Keeps the friends ladder on screen in step with the followed players. A refresh lists the
 * favourites, then loads the players' snapshots and the matches shared with the user side by side,
 * posting each result to the interface thread. There a handler changes the shared state under the
 * feature's lock, copies it and, after unlocking, starts a rebuild that sorts the copy on the
 * runtime and posts the finished rows. Sorting and ticking take the same path without loading
 * anything. The refresh and the rebuild have a slot each, so a new rebuild does not disturb a load
 * under way.
 */
#include "app/features/friends.hpp"

#include <algorithm>
#include <exception>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "app/bridge/post.hpp"
#include "app/bridge/ui_error_code.hpp"
#include "app/bridge/view_load.hpp"
#include "app/features/friends_rows.hpp"
#include "app/globals/row_roles.hpp"
#include "app/globals/globals_holder.hpp"
#include "core/services/player_mates.hpp"
#include "core/services/player_snapshot.hpp"
#include "core/view/friends_ladder.hpp"
#include "core/view/hero_ladder.hpp"
#include "core/view/load_outcome.hpp"
#include "domain/text/decimal_id.hpp"
#include "platform/log.hpp"

namespace zendrift::app::features::friends {

namespace asio = boost::asio;

namespace {

UiErrorCode::Value code_of(const ServiceError& error) { return bridge::to_interface(view::ui_error_code(error)); }

// What a rebuild sorts on the worker, copied under feature->mutex.
struct LadderInput {
    // A whole copy, so the sort needs no lock and the state can go on changing meanwhile.
    FriendsLadderState state;
    std::optional<std::uint32_t> own_account;
};

// Under feature->mutex: the own account is copied after it, never before.
LadderInput ladder_input(const FriendsFeature& feature) {
    return {feature.state, feature.bridge->own_account.get()};
}

void write_ladder(GlobalsHolder& globals, const view::FriendsLadder& ladder) {
    FriendsState* friends = globals.friends_state();
    friends->set_has_my_profile(ladder.has_my_profile);
    friends->set_sort_key(ladder.sort_key);
    friends->set_ladder_rows(to_model(ladder.rows));
    friends->set_ticked_count(ladder.ticked_count);
    // Set last, so the rows are already in place when the loading or error view gives way to them.
    friends->set_ladder_state(LoadState::Loaded);
}

asio::awaitable<void> sort_on_worker(std::shared_ptr<const Bridge> bridge, RequestTicket ticket, LadderInput input) {
    // The sort happens here, while the capture is initialised on the worker; the closure takes
    // only the finished ladder to the interface thread.
    Continuation writing = [ladder = view::sort_ladder(input.state, input.own_account)](GlobalsHolder& live) {
        write_ladder(live, ladder);
    };
    bridge::post(bridge->globals, std::move(ticket), std::move(writing));
    // Nothing above awaits, so this statement is what makes the function a coroutine, whose body
    // runs when the runtime starts it and not in the caller.
    co_return;
}

// Not under feature->mutex. The slot's ticket drops the ladder of a rebuild
// that a later one replaced.
void rebuild(const std::shared_ptr<FriendsFeature>& feature, LadderInput input) {
    // The captures are references to this function's parameters, so the slot has to call the
    // lambda before start returns. The coroutine it makes takes its arguments by value and can
    // outlive both.
    feature->ladder_slot.start(*feature->bridge->runtime, [&feature, &input](RequestTicket ticket) {
        return sort_on_worker(feature->bridge, std::move(ticket), std::move(input));
    });
}

// The followed players' snapshot loads, MAX_REFRESHING at a time, each value
// posted as the player's line and a failure as the refresh banner.
asio::awaitable<void> refresh_players(std::shared_ptr<FriendsFeature> feature, RequestTicket ticket,
                                      std::vector<bridge::KeyedLoad<std::uint32_t>> players, bool forced,
                                      std::shared_ptr<const domain::CatalogData> catalog) {
    const std::shared_ptr<Bridge> bridge = feature->bridge;
    // Makes one call for each account. The inner closure copies the api and storage pointers, so
    // it does not depend on make_call still being there when it runs.
    auto make_call = [api = bridge->services.api, storage = bridge->services.storage, forced](std::uint32_t account) {
        return [api, storage, account, forced](bridge::ValueSender<domain::PlayerSnapshot> sender) {
            return services::player::snapshot(account, forced, api, storage, std::move(sender));
        };
    };
    auto build = [stores = images::ImageStores{bridge->images.store, bridge->images.memory},
                  catalog = std::move(catalog)](std::uint32_t, domain::PlayerSnapshot snapshot) {
        return load_friend_summary(stores, catalog, std::move(snapshot));
    };
    auto shown = [feature](GlobalsHolder& live, std::uint32_t account, FriendSummary line) {
        show(feature, live, account, std::move(line));
    };
    auto finish = [feature](GlobalsHolder& live, std::uint32_t account, view::LoadOutcomeCodes codes) {
        // The failure code wins, and the stale code counts only when there is no failure. When
        // both are None the banner is left alone, so one player's success does not wipe another's
        // error.
        const view::UiErrorCode code = codes.failure != view::UiErrorCode::None ? codes.failure : codes.stale;
        if (code == view::UiErrorCode::None) return;
        show_refresh_error(feature, live, account, bridge::to_interface(code));
    };
    auto log_failure = [](const std::uint32_t& account, const services::swr::LoadFailure& failure) {
        log::warn(LOG_TARGET, "followed player could not be refreshed",
                  {log::number("account", account), log::display("error", failure.display())});
    };
    auto loading = bridge::load_views<domain::PlayerSnapshot>(bridge->globals, std::move(ticket), std::move(players),
                                                              MAX_REFRESHING, std::move(make_call), std::move(build),
                                                              std::move(shown), std::move(finish), log_failure);
    co_await std::move(loading);
}

}  // namespace

std::unique_ptr<QAbstractItemModel> hero_ladder_rows(const std::shared_ptr<FriendsFeature>& feature,
                                                     std::uint32_t hero, std::optional<std::uint32_t> marked) {
    // Declared outside the block so that the rows outlive the lock and the model is built without
    // holding it.
    std::vector<view::HeroLadderEntry> rows;
    {
        // The ladder's items point into the state: built and turned into rows under its lock.
        std::lock_guard lock(feature->mutex);
        const std::vector<view::HeroLadderItem> items = view::hero_ladder(feature->state, hero);
        rows = view::hero_ladder_rows(items, marked);
    }
    return to_model(rows);
}

void refresh(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals, bool forced) {
    FriendsState* state = globals.friends_state();
    state->set_min_compare(MIN_COMPARE);
    state->set_max_compare(MAX_COMPARE);
    // Cleared before the load starts, so an error that this refresh posts later is not wiped.
    state->set_refresh_error(UiErrorCode::None);
    bool none_known = false;
    {
        std::lock_guard lock(feature->mutex);
        // Also true when the user follows nobody, so each refresh then passes through the loading
        // view again. With players known, a ladder that stands at Failed stays so until the
        // rebuild after the new listing sets it to Loaded.
        none_known = feature->state.followed.empty();
    }
    // Rows already on screen stay there while they are refreshed.
    if (none_known) {
        // An earlier rebuild still under way would end the loading view.
        feature->ladder_slot.abort();
        state->set_ladder_state(LoadState::Loading);
    }
    // The lambda only borrows the pointer, but load takes it by value, so the running task keeps
    // the record alive.
    feature->refresh_slot.start(*feature->bridge->runtime, [&feature, forced](RequestTicket ticket) {
        return load(feature, std::move(ticket), forced);
    });
}

// Works in stages: the favourites from storage, posted at once so that the ladder can show before
// any snapshot arrives, then the catalogue, then the players and the shared matches together. A
// failure in the first two stages shows the ladder's error and ends the task; later load failures
// reach only the refresh banner or the log.
asio::awaitable<void> load(std::shared_ptr<FriendsFeature> feature, RequestTicket ticket, bool forced) {
    const std::shared_ptr<Bridge> bridge = feature->bridge;
    auto listing = storage::favorites::list(bridge->services.storage);
    auto favourites = co_await std::move(listing);
    if (!favourites) {
        log::error(LOG_TARGET, "favourites unavailable", {log::display("error", favourites.error().display())});
        const UiErrorCode::Value code = code_of(favourites.error());
        bridge::post(bridge->globals, std::move(ticket),
                     [feature, code](GlobalsHolder& live) { show_error(feature, live, code); });
        co_return;
    }
    std::vector<std::uint32_t> followed;
    followed.reserve(favourites->size());
    for (const storage::FavoriteRow& row : *favourites) followed.push_back(row.account_id);
    // The list is copied into the closure because it is still needed below; mutable lets the
    // handler move that copy on into the state.
    Continuation listed = [feature, followed](GlobalsHolder& live) mutable { show_list(feature, live, std::move(followed)); };
    // The ticket is copied here, not moved as in the error path above, because the later posts of
    // this refresh carry it too.
    bridge::post(bridge->globals, ticket, std::move(listed));

    auto waiting = bridge::catalog_or_report(bridge, ticket, [feature](GlobalsHolder& live, view::UiErrorCode error) {
        show_error(feature, live, bridge::to_interface(error));
    });
    std::shared_ptr<const domain::CatalogData> catalog = co_await std::move(waiting);
    // No line can be built without the catalogue, which supplies the rank labels and badges, so
    // the shared matches are not loaded either.
    if (!catalog) co_return;

    // A forced refresh shows only the fresh copies of the lines on screen: their
    // cached ones are what they show.
    std::vector<bridge::KeyedLoad<std::uint32_t>> players;
    players.reserve(followed.size());
    {
        std::lock_guard lock(feature->mutex);
        for (const std::uint32_t account : followed) {
            // In a forced refresh with a line for 7 but none for 9, 7 is OnScreen and 9 is Show.
            // It does not matter whether show_list has already run: it removes only entries of
            // accounts outside this list.
            const bool on_screen = forced && feature->state.entries.contains(account);
            players.push_back({account, on_screen ? bridge::CachedCopy::OnScreen : bridge::CachedCopy::Show});
        }
    }

    // The shared matches run beside the players' loads.
    const auto executor = co_await asio::this_coro::executor;
    auto refreshing = refresh_players(feature, ticket, std::move(players), forced, std::move(catalog));
    auto mates = load_mates(feature, ticket);
    // With deferred, co_spawn starts nothing yet; both coroutines are launched by async_wait
    // below.
    auto group = asio::experimental::make_parallel_group(asio::co_spawn(executor, std::move(refreshing), asio::deferred),
                                                         asio::co_spawn(executor, std::move(mates), asio::deferred));
    // Waiting for all means that an exception in one coroutine does not cancel the other.
    auto ending = group.async_wait(asio::experimental::wait_for_all(), asio::use_awaitable);
    auto outcome = co_await std::move(ending);
    // Element 0 of the outcome is the order of completion; 1 and 2 are the exceptions of the
    // players' and the mates' coroutines. If both threw, the players' one is rethrown and the
    // other is dropped.
    for (const std::exception_ptr& thrown : {std::get<1>(outcome), std::get<2>(outcome)}) {
        if (thrown) std::rethrow_exception(thrown);
    }
}

asio::awaitable<void> load_mates(std::shared_ptr<FriendsFeature> feature, RequestTicket ticket) {
    const std::shared_ptr<Bridge> bridge = feature->bridge;
    // Read once, so a change of the own account during the load does not redirect it.
    const std::optional<std::uint32_t> own = bridge->own_account.get();
    if (!own) {
        bridge::post(bridge->globals, std::move(ticket), [feature](GlobalsHolder& live) { clear_mates(feature, live); });
        co_return;
    }
    // Unlike the snapshot call, this one takes no forced flag, so a forced refresh asks for the
    // shared matches as any other does.
    auto call = [api = bridge->services.api, storage = bridge->services.storage,
                 account = *own](bridge::ValueSender<std::vector<domain::MateStat>> sender) {
        return services::player::mates(account, api, storage, std::move(sender));
    };
    // The figures need no pictures or labels, so the build step passes them through.
    auto build = [](std::vector<domain::MateStat> mates) { return mates; };
    auto shown = [feature](GlobalsHolder& live, std::vector<domain::MateStat> mates) {
        show_mates(feature, live, std::move(mates));
    };
    // Figures already shown, from the cache or an earlier refresh, stay.
    auto finish = [](GlobalsHolder&, view::LoadOutcomeCodes) {};
    auto log_failure = [](const services::swr::LoadFailure& failure) {
        log::warn(LOG_TARGET, "matches shared with the user could not be loaded",
                  {log::display("error", failure.display())});
    };
    auto loading = bridge::load_view<std::vector<domain::MateStat>>(
        bridge->globals, std::move(ticket), std::move(call), std::move(build), std::move(shown), std::move(finish),
        bridge::CachedCopy::Show, std::move(log_failure));
    co_await std::move(loading);
}

void show_list(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& /*globals*/,
               std::vector<std::uint32_t> followed) {
    LadderInput input;
    {
        std::lock_guard lock(feature->mutex);
        FriendsLadderState& state = feature->state;
        // Filled before followed is moved into the state below, and used for both clean-ups.
        const std::unordered_set<std::uint32_t> kept(followed.begin(), followed.end());
        // Without this, a player no longer followed would keep one of the MAX_COMPARE places with
        // no row left to untick. With 7 and 9 ticked and 9 and 12 now followed, only 9 stays
        // ticked.
        std::erase_if(state.ticked, [&kept](std::uint32_t account) { return !kept.contains(account); });
        std::erase_if(state.entries, [&kept](const auto& entry) { return !kept.contains(entry.first); });
        // A new refresh loads every player again: none has failed in it yet.
        state.failed.clear();
        state.followed = std::move(followed);
        input = ladder_input(*feature);
    }
    rebuild(feature, std::move(input));
}

void show(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& /*globals*/, std::uint32_t account,
          FriendSummary line) {
    LadderInput input;
    {
        std::lock_guard lock(feature->mutex);
        // A player can arrive twice in one refresh, first as the cached copy and then as the fresh
        // one; the later line replaces the earlier.
        feature->state.entries.insert_or_assign(account, std::move(line));
        // Keeps entries and failed apart: the functions that add to failed do so only for accounts
        // without an entry.
        feature->state.failed.erase(account);
        input = ladder_input(*feature);
    }
    rebuild(feature, std::move(input));
}

void show_refresh_error(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals, std::uint32_t account,
                        UiErrorCode::Value code) {
    // Stays empty when the account has a line or is already marked as failed: the rows would not
    // change, so no rebuild is started.
    std::optional<LadderInput> input;
    {
        std::lock_guard lock(feature->mutex);
        FriendsLadderState& state = feature->state;
        // A line from a cached copy or an earlier refresh stays as it is.
        if (!state.entries.contains(account) && state.failed.insert(account).second) input = ladder_input(*feature);
    }
    if (input) rebuild(feature, std::move(*input));
    // Set even without a rebuild. There is one code for the whole ladder, so if 7 fails and then
    // 9, the code of 9 stays.
    globals.friends_state()->set_refresh_error(code);
}

void show_error(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals, UiErrorCode::Value code) {
    {
        // No player will be loaded: none may wait for it once the ladder shows again.
        std::lock_guard lock(feature->mutex);
        FriendsLadderState& state = feature->state;
        // These marks start no rebuild here, because its end would set the ladder to Loaded and
        // hide the error. They show with the next one, such as after a change of order.
        for (const std::uint32_t account : state.followed) {
            if (!state.entries.contains(account)) state.failed.insert(account);
        }
    }
    // A rebuild asked for before the failure would cover its error.
    feature->ladder_slot.abort();
    FriendsState* friends = globals.friends_state();
    // The code goes first, so the error view does not appear with an earlier one.
    friends->set_ladder_error(code);
    friends->set_ladder_state(LoadState::Failed);
}

void show_mates(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& /*globals*/,
                std::vector<domain::MateStat> mates) {
    LadderInput input;
    {
        std::lock_guard lock(feature->mutex);
        FriendsLadderState& state = feature->state;
        // Built anew and then moved over the old map, so a player missing from the new figures
        // loses the old record. With 7 and 9 followed and figures for 7 and 12, only 7 is kept.
        std::unordered_map<std::uint32_t, domain::Record> with_me;
        for (const domain::MateStat& mate : mates) {
            // Needs the followed list to be in the state already, which is why load posts the list
            // before it starts this load; against an empty list every record would be dropped.
            if (std::ranges::find(state.followed, mate.mate) != state.followed.end()) {
                with_me.insert_or_assign(mate.mate, mate.record);
            }
        }
        state.mates = std::move(with_me);
        input = ladder_input(*feature);
    }
    rebuild(feature, std::move(input));
}

void clear_mates(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& /*globals*/) {
    LadderInput input;
    {
        std::lock_guard lock(feature->mutex);
        feature->state.mates.clear();
        // The task found no own account: the ladder is built without one.
        input = {feature->state, std::nullopt};
    }
    rebuild(feature, std::move(input));
}

void sort_by(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& /*globals*/, int key) {
    // Checked before the cast to eight bits, which would turn 256 into 0 and let it pass as a
    // valid key.
    if (key < 0 || key > 3) return;
    LadderInput input;
    {
        std::lock_guard lock(feature->mutex);
        feature->state.sort_key = static_cast<std::uint8_t>(key);
        input = ladder_input(*feature);
    }
    rebuild(feature, std::move(input));
}

void compare_with(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& /*globals*/,
                  std::string_view account_text) {
    const std::optional<std::uint32_t> account = text::parse_u32(account_text);
    if (!account) return;
    LadderInput input;
    {
        std::lock_guard lock(feature->mutex);
        std::vector<std::uint32_t>& ticked = feature->state.ticked;
        // A press on a ticked player unticks it, even at the limit, which frees a place. New ticks
        // go to the end, so the list keeps the order in which they were made.
        if (const auto found = std::ranges::find(ticked, *account); found != ticked.end()) {
            ticked.erase(found);
        } else if (ticked.size() < static_cast<std::size_t>(MAX_COMPARE)) {
            ticked.push_back(*account);
        }
        // Also after an ignored fifth tick, so that the boxes show the real selection.
        input = ladder_input(*feature);
    }
    rebuild(feature, std::move(input));
}

void install(const std::shared_ptr<FriendsFeature>& feature, GlobalsHolder& globals) {
    // The handlers keep this handle, not the reference, and ask it for the holder at each call;
    // when it gives null, the call is dropped.
    const GlobalsHandle handle(globals);
    FriendsState* state = globals.friends_state();
    state->install(&FriendsState::sort_by, [handle, feature](int key) {
        if (GlobalsHolder* live = handle.upgrade()) sort_by(feature, *live, key);
    });
    state->install(&FriendsState::retry_refresh, [handle, feature] {
        // Not forced, so load asks for cached copies to be shown for every player, including those
        // with a line on screen.
        if (GlobalsHolder* live = handle.upgrade()) refresh(feature, *live, false);
    });
    state->install(&FriendsState::compare_with, [handle, feature](const QString& account) {
        if (GlobalsHolder* live = handle.upgrade()) compare_with(feature, *live, account.toStdString());
    });
}

}  // namespace zendrift::app::features::friends

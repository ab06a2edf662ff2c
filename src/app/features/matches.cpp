/*
 * Runs the match detail from opening to leaving. `open` keeps the request, puts the screen in its
 * loading state and starts a task in the match slot; the task waits for the catalogue, fetches the
 * match, builds its rows with their icons, and ends in `show` or `show_error`. Retry goes through
 * `open` again with the kept request, so a first try and a later one follow the same path. Leaving
 * aborts the slot before the detail is closed.
 */
#include "app/features/matches.hpp"

#include <span>
#include <utility>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>

#include "app/bridge/post.hpp"
#include "app/bridge/shared_catalog.hpp"
#include "app/bridge/ui_error_code.hpp"
#include "app/bridge/view_load.hpp"
#include "app/features/matches_rows.hpp"
#include "app/globals/globals_holder.hpp"
#include "core/services/match_detail.hpp"
#include "core/view/view_images.hpp"
#include "infra/images/load_image.hpp"
#include "platform/clock.hpp"

namespace zendrift::app::features::matches {

namespace asio = boost::asio;

namespace {

// The finished rows of one value: the hero icons of the whole catalogue and
// the final items' icons are loaded together, then put in the rows.
asio::awaitable<view::MatchDetailData> load_detail(domain::MatchDetail detail,
                                                   std::optional<std::uint32_t> focus_account,
                                                   images::ImageStores stores,
                                                   std::shared_ptr<const domain::CatalogData> catalog) {
    using namespace asio::experimental::awaitable_operators;
    // The rows come first because the item icons to load are read from them; the pictures are put
    // in once both loads are done.
    view::MatchDetailData data = view::match_detail_data(detail, *catalog, focus_account, platform::unix_now());
    auto heroes = view::load_images(stores, catalog->heroes);
    auto items = images::load_many(stores, view::item_icon_urls(data), view::final_item_edge);
    // `&&` runs the two loads side by side and finishes when both have, so the wait is that of the
    // slower one. The pictures come back in the order of the operands, heroes then items.
    auto both = std::move(heroes) && std::move(items);
    auto [hero_pictures, item_pictures] = co_await std::move(both);
    view::show_icons(data, view::icons_by_hero(catalog->heroes, hero_pictures), item_pictures);
    co_return data;
}

// The coroutine outlives the call that creates it, so it takes its parameters by value; its own
// copy of `feature` keeps the feature alive across each wait.
asio::awaitable<void> load(std::optional<std::uint32_t> account, std::shared_ptr<MatchFeature> feature,
                           RequestTicket ticket, std::uint64_t match_id) {
    const std::shared_ptr<Bridge> shared = feature->bridge;
    // The ticket is copied here, not moved: `load_view` below still needs it.
    auto waiting = bridge::catalog_or_report(shared, ticket, [](GlobalsHolder& live, view::UiErrorCode error) {
        show_error(live, bridge::to_interface(error));
    });
    std::shared_ptr<const domain::CatalogData> catalog = co_await std::move(waiting);
    // Nothing can be built without the catalogue: `load_detail` dereferences it.
    if (!catalog) co_return;

    auto call = [api = shared->services.api, storage = shared->services.storage,
                 match_id](bridge::ValueSender<domain::MatchDetail> sender) {
        return zendrift::services::matches::detail(match_id, api, storage, std::move(sender));
    };
    // The captured catalogue is copied out at each call, so the builder stays usable for a further
    // value, such as a fresh match after a cached one.
    auto build = [stores = images::ImageStores{shared->images.store, shared->images.memory},
                  catalog = std::move(catalog), account](domain::MatchDetail detail) {
        return load_detail(std::move(detail), account, stores, catalog);
    };
    auto showing = [](GlobalsHolder& live, view::MatchDetailData data) { show(live, std::move(data)); };
    // A refresh that failed over a cached copy leaves that copy on screen
    // without a word; only a load with nothing to show reports.
    auto finish = [](GlobalsHolder& live, view::LoadOutcomeCodes codes) {
        if (codes.failure != view::UiErrorCode::None) show_error(live, bridge::to_interface(codes.failure));
    };
    auto loading = bridge::load_view<domain::MatchDetail>(shared->globals, std::move(ticket), std::move(call),
                                                          std::move(build), std::move(showing), std::move(finish));
    co_await std::move(loading);
}

}  // namespace

void open(const std::shared_ptr<MatchFeature>& feature, GlobalsHolder& globals, std::uint64_t match_id,
          std::optional<std::uint32_t> account) {
    // Kept for `on_retry_match`, which has no arguments of its own to know the match by.
    feature->set_shown_match(MatchRequest{match_id, account});
    MatchDetailState* state = globals.match_detail_state();
    state->set_match_id_text(QString::number(match_id));
    // The null model takes the previous match's teams off the screen, so they are not seen under
    // the new identifier.
    state->set_teams(nullptr);
    state->set_match_state(LoadState::Loading);
    // Started before the page is made: the cached copy is read while the
    // page's items are created.
    feature->slot.start(*feature->bridge->runtime, [&feature, account, match_id](RequestTicket ticket) {
        // `feature` is captured by reference and is good only while `start` runs; the by-value
        // parameter of `load` is what holds it afterwards.
        return load(account, feature, std::move(ticket), match_id);
    });
    state->set_detail_open(true);
}

void show(GlobalsHolder& globals, view::MatchDetailData data) {
    MatchDetailState* state = globals.match_detail_state();
    state->set_queue_kind(static_cast<int>(data.queue_kind));
    state->set_duration_text(QString::fromStdString(data.duration_text));
    state->set_started_ago(
        RelativeTime{data.started_ago.count, static_cast<RelativeTimeUnit::Value>(data.started_ago.unit)});
    // The teams are set before the state turns to loaded, so a screen that reads "loaded" finds
    // the rows of this match.
    state->set_teams(to_model(std::span<const view::MatchTeamRow>(data.teams)));
    state->set_match_state(LoadState::Loaded);
}

// The code is set before the state, so a screen that turns to "failed" already has its reason.
void show_error(GlobalsHolder& globals, UiErrorCode::Value code) {
    MatchDetailState* state = globals.match_detail_state();
    state->set_match_error(code);
    state->set_match_state(LoadState::Failed);
}

void on_back_to_history(const GlobalsHandle& globals, const std::shared_ptr<MatchFeature>& feature) {
    GlobalsHolder* live = globals.upgrade();
    if (live == nullptr) return;
    // Aborted before closing, so that a load still under way does not go on for a detail the user
    // has left. The kept request is untouched.
    feature->slot.abort();
    live->match_detail_state()->set_detail_open(false);
}

void on_retry_match(const GlobalsHandle& globals, const std::shared_ptr<MatchFeature>& feature) {
    GlobalsHolder* live = globals.upgrade();
    if (live == nullptr) return;
    // Works on a copy because `open` stores the request again while it is using these values.
    // Before a first `open` there may be no request, and retry then does nothing.
    if (const std::optional<MatchRequest> shown = feature->shown_match_copy()) {
        open(feature, *live, shown->match_id, shown->account);
    }
}

void install(const std::shared_ptr<MatchFeature>& feature, GlobalsHolder& globals) {
    // The handlers hold a handle, not the holder itself, and upgrade it at each call; one that
    // fires when the holder can no longer be reached returns without touching any state.
    const GlobalsHandle handle(globals);
    MatchDetailState* state = globals.match_detail_state();
    state->install(&MatchDetailState::back_to_history, [handle, feature] { on_back_to_history(handle, feature); });
    state->install(&MatchDetailState::retry_match, [handle, feature] { on_retry_match(handle, feature); });
}

}  // namespace zendrift::app::features::matches

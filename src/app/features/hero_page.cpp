/*
 * Runs a hero's page from click to filled rows. open selects the hero and empties the page, load
 * starts load_page in the page slot, and that task waits for the catalogue, fetches the insights
 * and has page_value assemble them on the worker. show or show_error then writes the result to
 * HeroesState on the interface thread. The selected hero and the filter live in the feature's
 * state under its mutex, shared with the heroes list, which reloads this page when the filter
 * changes.
 */
#include "app/features/hero_page.hpp"

#include <exception>
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "app/features/loadout.hpp"
#include "app/features/loadout_rows.hpp"
#include "app/bridge/post.hpp"
#include "app/bridge/shared_catalog.hpp"
#include "app/bridge/ui_error_code.hpp"
#include "app/bridge/view_load.hpp"
#include "app/features/friends.hpp"
#include "app/features/hero_header.hpp"
#include "app/features/heroes_rows.hpp"
#include "app/globals/globals_holder.hpp"
#include "core/services/meta_hero_insights.hpp"
#include "core/view/catalog_lookup.hpp"
#include "core/view/view_images.hpp"
#include "domain/text/decimal_id.hpp"

namespace zendrift::app::features::hero_page {

namespace {

namespace asio = boost::asio;

// The loadout and the heroes' icons of one value, at the same time.
asio::awaitable<PageValue> page_value(std::shared_ptr<const Bridge> shared,
                                      std::shared_ptr<const domain::CatalogData> catalog, std::uint32_t hero,
                                      domain::HeroInsights insights) {
    // Both child coroutines are spawned on the executor this one already runs on.
    const auto executor = co_await asio::this_coro::executor;
    auto loading = loadout::load(*shared, *catalog, insights.item_tiers, insights.popular_builds);
    auto icons = view::load_images(images::ImageStores{shared->images.store, shared->images.memory}, catalog->heroes);
    auto group = asio::experimental::make_parallel_group(asio::co_spawn(executor, std::move(loading), asio::deferred),
                                                         asio::co_spawn(executor, std::move(icons), asio::deferred));
    // Waiting for all, not for the first failure, means neither child is still running when this
    // frame ends; until then the frame keeps the bridge, catalogue and insights alive for them.
    auto waiting = group.async_wait(asio::experimental::wait_for_all(), asio::use_awaitable);
    // The group yields the completion order first, then an exception and a value for each child,
    // in the order they were passed. If both fail, the loadout's exception is the one rethrown.
    auto [order, loadout_failure, loaded, icons_failure, pictures] = co_await std::move(waiting);
    if (loadout_failure) std::rethrow_exception(loadout_failure);
    if (icons_failure) std::rethrow_exception(icons_failure);

    PageValue value;
    value.hero = hero;
    if (const domain::Hero* known = view::find_hero(catalog->heroes, hero)) value.hero_name = known->name;
    value.loadout = std::move(loaded);
    // One icon map serves the page's own hero and all three matchup lists, so the pictures are
    // loaded once.
    const view::IconMap hero_icons = view::icons_by_hero(catalog->heroes, pictures);
    if (const auto found = hero_icons.find(hero); found != hero_icons.end()) value.hero_icon = found->second;
    value.strong_against = view::percent_rows(insights.relations.strong_against, *catalog);
    value.weak_against = view::percent_rows(insights.relations.weak_against, *catalog);
    value.best_with = view::percent_rows(insights.relations.best_with, *catalog);
    view::show_icons(value.strong_against, hero_icons);
    view::show_icons(value.weak_against, hero_icons);
    view::show_icons(value.best_with, hero_icons);
    co_return value;
}

// The returned pointer leads into the data held by `current`, so the caller must keep `current`
// alive for as long as it uses the pointer. Null means the catalogue is not ready.
const domain::CatalogData* ready_catalog(const Bridge& shared, runtime::Versioned<CatalogState>& current) {
    current = shared.catalog.current();
    const auto* ready = std::get_if<services::catalog::Ready>(&current.value);
    return ready ? ready->data.get() : nullptr;
}

}  // namespace

void open(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals, std::uint32_t hero,
          std::unique_ptr<QAbstractItemModel> ladder) {
    HeroesState* state = globals.heroes_state();
    runtime::Versioned<CatalogState> current;
    const domain::CatalogData* catalog = ready_catalog(*feature->bridge, current);
    HeroListRow header;
    {
        // Selecting the hero and building the header in one hold keeps a list load from replacing
        // the rows and icons in between. The header still on screen is passed along, as it can
        // supply a name or icon when it is for the same hero.
        std::lock_guard lock(feature->mutex);
        feature->state.selected_hero = hero;
        header = heroes::hero_header(feature->state, hero, state->hero(), catalog);
    }
    state->set_hero_ladder(std::move(ladder));
    state->set_hero(header);
    // The rows of the hero opened before are dropped here, because load leaves them alone: a
    // filter change calls load directly, and the old rows then stay in place until show replaces
    // them.
    state->set_hero_item_tiers(nullptr);
    state->set_hero_builds(nullptr);
    state->set_strong_against_rows(nullptr);
    state->set_weak_against_rows(nullptr);
    state->set_best_with_rows(nullptr);
    // The load starts before the page is made, so that the worker reads the
    // cached copy while the page's items are created; and the page, made in
    // the loading state, does not make the body of the last hero shown first.
    load(feature, globals, hero);
    state->set_hero_page_open(true);
}

// The filter is copied under the lock, so one load works with one period and bracket throughout; a
// later change of filter starts another load.
void load(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals, std::uint32_t hero) {
    globals.heroes_state()->set_hero_page_state(LoadState::Loading);
    services::meta::MetaFilter filter;
    {
        std::lock_guard lock(feature->mutex);
        filter = feature->state.meta_filter;
    }
    // load_page takes its arguments by value, so the running coroutine owns its share of the
    // feature.
    feature->page_slot.start(*feature->bridge->runtime, [&feature, hero, filter](RequestTicket ticket) {
        return load_page(std::move(ticket), feature, hero, filter);
    });
}

void close(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals) {
    // The load is stopped before the selection is cleared. With no selection, a change of filter
    // no longer reloads the page and a new list no longer rewrites the header.
    feature->page_slot.abort();
    {
        std::lock_guard lock(feature->mutex);
        feature->state.selected_hero.reset();
    }
    globals.heroes_state()->set_hero_page_open(false);
}

void retry(const std::shared_ptr<HeroesFeature>& feature, GlobalsHolder& globals) {
    std::optional<std::uint32_t> selected;
    {
        std::lock_guard lock(feature->mutex);
        // load locks the same mutex, so the selection is copied out and the lock released before
        // it is called.
        selected = feature->state.selected_hero;
    }
    if (selected) load(feature, globals, *selected);
}

asio::awaitable<void> load_page(RequestTicket ticket, std::shared_ptr<HeroesFeature> feature, std::uint32_t hero,
                                services::meta::MetaFilter filter) {
    std::shared_ptr<const Bridge> shared = feature->bridge;
    // The ticket is copied here because load_view takes it over further down.
    auto waiting = bridge::catalog_or_report(shared, ticket, [](GlobalsHolder& live, view::UiErrorCode error) {
        show_error(live, error);
    });
    std::shared_ptr<const domain::CatalogData> catalog = co_await std::move(waiting);
    // A missing catalogue has its own error callback above, so the task just ends.
    if (!catalog) co_return;
    // The lambdas below hold their own shares of the bridge and catalogue, so they do not depend
    // on this coroutine's locals.
    auto call = [shared, hero, filter, data = catalog](bridge::ValueSender<domain::HeroInsights> sender) {
        return services::meta::hero_insights(shared->services.storage, shared->services.api, hero, filter, data,
                                             std::move(sender));
    };
    auto build = [shared, data = catalog, hero](domain::HeroInsights insights) {
        return page_value(shared, data, hero, std::move(insights));
    };
    auto showing = [](GlobalsHolder& live, PageValue value) { show(live, std::move(value)); };
    // A failed refresh keeps the cached page as it is, without a notice.
    auto finish = [](GlobalsHolder& live, view::LoadOutcomeCodes codes) {
        if (codes.failure != view::UiErrorCode::None) show_error(live, codes.failure);
    };
    // The four steps are handed over together: call fetches the insights, build turns them into a
    // PageValue, showing writes it and finish receives the outcome codes.
    auto loading = bridge::load_view<domain::HeroInsights>(shared->globals, std::move(ticket), std::move(call),
                                                           std::move(build), std::move(showing), std::move(finish));
    co_await std::move(loading);
}

// The rows and header are written first and the Loaded state last, so the page does not leave its
// loading view before its content is there.
void show(GlobalsHolder& globals, PageValue value) {
    HeroesState* state = globals.heroes_state();
    state->set_hero_item_tiers(to_model(value.loadout.tiers));
    state->set_hero_builds(to_model(value.loadout.builds));
    state->set_strong_against_rows(to_model(value.strong_against));
    state->set_weak_against_rows(to_model(value.weak_against));
    state->set_best_with_rows(to_model(value.best_with));

    // A hero opened before the catalogue was there has a header without its
    // name or icon: the page's own catalogue completes it.
    HeroListRow header = state->hero();
    // The header is completed only if it is for the same hero: a value for hero 17 leaves a header
    // with id "18" as it is. Only empty fields are filled, so a name or icon from the list stays.
    if (header.id == QString::number(value.hero)) {
        if (header.name.isEmpty() && value.hero_name) header.name = QString::fromStdString(*value.hero_name);
        if (header.icon.isEmpty() && value.hero_icon) {
            header.icon = show_picture(header.pictures, PictureHandle(*value.hero_icon));
        }
        // The header was changed as a copy; setting it back is what puts the name and icon on
        // screen.
        state->set_hero(header);
    }
    state->set_hero_page_state(LoadState::Loaded);
}

void show_error(GlobalsHolder& globals, view::UiErrorCode code) {
    HeroesState* state = globals.heroes_state();
    // The error code is set before the state, so a page that turns to Failed already has the right
    // message to show.
    state->set_hero_page_error(bridge::to_interface(code));
    state->set_hero_page_state(LoadState::Failed);
}

void install(const std::shared_ptr<HeroesFeature>& feature, const std::shared_ptr<FriendsFeature>& friends,
             GlobalsHolder& globals) {
    // The handlers keep a handle, not a reference, and do nothing when it no longer yields the
    // globals.
    const GlobalsHandle handle(globals);
    HeroesState* state = globals.heroes_state();
    state->install(&HeroesState::open_hero, [handle, feature, friends](const QString& text) {
        GlobalsHolder* live = handle.upgrade();
        const std::optional<std::uint32_t> hero = text::parse_u32(text.toStdString());
        // Text that does not parse as an unsigned 32-bit number leaves the current page untouched.
        if (!live || !hero) return;
        // The own account's row is the marked one on the hero page.
        auto ladder = friends::hero_ladder_rows(friends, *hero, feature->bridge->own_account.get());
        // The ladder is built from the friends feature before the call, so open only has to pass
        // the finished model on.
        open(feature, *live, *hero, std::move(ladder));
    });
    state->install(&HeroesState::back_to_hero_list, [handle, feature] {
        if (GlobalsHolder* live = handle.upgrade()) close(feature, *live);
    });
    state->install(&HeroesState::retry_hero_page, [handle, feature] {
        if (GlobalsHolder* live = handle.upgrade()) retry(feature, *live);
    });
}

}  // namespace zendrift::app::features::hero_page

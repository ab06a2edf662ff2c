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
#include "app/window/main_window.hpp"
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

// Under feature->mutex: the own account is copied after it, never before.
void rebuild(const std::shared_ptr<FriendsFeature>& feature, MainWindow& window) {
    rebuild_ladder(feature->state, feature->bridge->own_account.get(), window);
}

// The followed players still to start, shared by the refreshes in progress.
// They all run on the task's strand, so taking the next one needs no lock.
struct RefreshQueue {
    std::vector<std::uint32_t> followed;
    std::size_t next = 0;
};

asio::awaitable<void> refresh_in_turn(std::shared_ptr<RefreshQueue> queue, bool forced,
                                      std::shared_ptr<const domain::CatalogData> catalog,
                                      std::shared_ptr<FriendsFeature> feature, RequestTicket ticket) {
    while (queue->next < queue->followed.size()) {
        const std::uint32_t account = queue->followed[queue->next++];
        auto refreshing = refresh_player(account, forced, catalog, feature, ticket);
        co_await std::move(refreshing);
    }
}

// Each snapshot value becomes the player's line, posted before the next value is taken.
struct PostLine {
    images::ImageStores stores;
    std::shared_ptr<const domain::CatalogData> catalog;
    std::shared_ptr<FriendsFeature> feature;
    RequestTicket ticket;
    std::uint32_t account = 0;

    asio::awaitable<void> operator()(domain::PlayerSnapshot snapshot) {
        auto building = load_friend_summary(stores, catalog, std::move(snapshot));
        FriendSummary line = co_await std::move(building);
        Continuation showing = [feature = feature, account = account, line = std::move(line)](MainWindow& live) mutable {
            show(feature, live, account, std::move(line));
        };
        bridge::post(feature->bridge->window, ticket, std::move(showing));
    }
};

}  // namespace

std::unique_ptr<QAbstractItemModel> hero_ladder_rows(const std::shared_ptr<FriendsFeature>& feature,
                                                     std::uint32_t hero, std::optional<std::uint32_t> marked) {
    std::vector<view::HeroLadderEntry> rows;
    {
        // The ladder's items point into the state: built and turned into rows under its lock.
        std::lock_guard lock(feature->mutex);
        const std::vector<view::HeroLadderItem> items = view::hero_ladder(feature->state, hero);
        rows = view::hero_ladder_rows(items, marked);
    }
    return to_model(rows);
}

void refresh(const std::shared_ptr<FriendsFeature>& feature, MainWindow& window, bool forced) {
    FriendsState* state = window.globals().friends_state();
    state->set_min_compare(MIN_COMPARE);
    state->set_max_compare(MAX_COMPARE);
    state->set_refresh_error(UiErrorCode::None);
    bool none_known = false;
    {
        std::lock_guard lock(feature->mutex);
        none_known = feature->state.followed.empty();
    }
    // Rows already on screen stay there while they are refreshed.
    if (none_known) state->set_ladder_state(LoadState::Loading);
    feature->refresh_slot.start(*feature->bridge->runtime, [&feature, forced](RequestTicket ticket) {
        return load(feature, std::move(ticket), forced);
    });
}

asio::awaitable<void> load(std::shared_ptr<FriendsFeature> feature, RequestTicket ticket, bool forced) {
    const std::shared_ptr<Bridge> bridge = feature->bridge;
    auto listing = storage::favorites::list(bridge->services.storage);
    auto favourites = co_await std::move(listing);
    if (!favourites) {
        log::error(LOG_TARGET, "favourites unavailable", {log::display("error", favourites.error().display())});
        const UiErrorCode::Value code = code_of(favourites.error());
        bridge::post(bridge->window, std::move(ticket),
                     [feature, code](MainWindow& live) { show_error(feature, live, code); });
        co_return;
    }
    std::vector<std::uint32_t> followed;
    followed.reserve(favourites->size());
    for (const storage::FavoriteRow& row : *favourites) followed.push_back(row.account_id);
    Continuation listed = [feature, followed](MainWindow& live) mutable { show_list(feature, live, std::move(followed)); };
    bridge::post(bridge->window, ticket, std::move(listed));

    auto waiting = bridge::catalog_or_report(bridge, ticket, [feature](MainWindow& live, view::UiErrorCode error) {
        show_error(feature, live, bridge::to_interface(error));
    });
    std::shared_ptr<const domain::CatalogData> catalog = co_await std::move(waiting);
    if (!catalog) co_return;

    // MAX_REFRESHING players at a time, each taking the next followed player
    // when it is done; the shared matches run beside them.
    const auto executor = co_await asio::this_coro::executor;
    auto queue = std::make_shared<RefreshQueue>(RefreshQueue{std::move(followed), 0});
    static_assert(MAX_REFRESHING == 3, "the group below starts three refreshes");
    auto first = refresh_in_turn(queue, forced, catalog, feature, ticket);
    auto second = refresh_in_turn(queue, forced, catalog, feature, ticket);
    auto third = refresh_in_turn(queue, forced, catalog, feature, ticket);
    auto mates = load_mates(feature, ticket);
    auto group = asio::experimental::make_parallel_group(asio::co_spawn(executor, std::move(first), asio::deferred),
                                                         asio::co_spawn(executor, std::move(second), asio::deferred),
                                                         asio::co_spawn(executor, std::move(third), asio::deferred),
                                                         asio::co_spawn(executor, std::move(mates), asio::deferred));
    auto ending = group.async_wait(asio::experimental::wait_for_all(), asio::use_awaitable);
    auto outcome = co_await std::move(ending);
    for (const std::exception_ptr& thrown :
         {std::get<1>(outcome), std::get<2>(outcome), std::get<3>(outcome), std::get<4>(outcome)}) {
        if (thrown) std::rethrow_exception(thrown);
    }
}

asio::awaitable<void> refresh_player(std::uint32_t account, bool forced,
                                     std::shared_ptr<const domain::CatalogData> catalog,
                                     std::shared_ptr<FriendsFeature> feature, RequestTicket ticket) {
    const std::shared_ptr<Bridge> bridge = feature->bridge;
    auto call = [api = bridge->services.api, storage = bridge->services.storage, account,
                 forced](bridge::ValueSender<domain::PlayerSnapshot> sender) {
        return services::player::snapshot(account, forced, api, storage, std::move(sender));
    };
    PostLine post_line{images::ImageStores{bridge->images.store, bridge->images.memory}, std::move(catalog), feature,
                       ticket, account};
    auto receiving = bridge::receive_values<domain::PlayerSnapshot>(std::move(call), std::move(post_line));
    const services::swr::LoadResult result = co_await std::move(receiving);
    if (result) co_return;
    log::warn(LOG_TARGET, "followed player could not be refreshed",
              {log::number("account", account), log::display("error", result.error().display())});
    const UiErrorCode::Value code = code_of(result.error().error());
    bridge::post(bridge->window, std::move(ticket),
                 [feature, account, code](MainWindow& live) { show_refresh_error(feature, live, account, code); });
}

asio::awaitable<void> load_mates(std::shared_ptr<FriendsFeature> feature, RequestTicket ticket) {
    const std::shared_ptr<Bridge> bridge = feature->bridge;
    const std::optional<std::uint32_t> own = bridge->own_account.get();
    if (!own) {
        bridge::post(bridge->window, std::move(ticket), [feature](MainWindow& live) { clear_mates(feature, live); });
        co_return;
    }
    auto call = [api = bridge->services.api, storage = bridge->services.storage,
                 account = *own](bridge::ValueSender<std::vector<domain::MateStat>> sender) {
        return services::player::mates(account, api, storage, std::move(sender));
    };
    auto post_mates = [feature, ticket](std::vector<domain::MateStat> mates) {
        Continuation showing = [feature, mates = std::move(mates)](MainWindow& live) mutable {
            show_mates(feature, live, std::move(mates));
        };
        bridge::post(feature->bridge->window, ticket, std::move(showing));
    };
    auto receiving = bridge::receive_values<std::vector<domain::MateStat>>(std::move(call), std::move(post_mates));
    const services::swr::LoadResult result = co_await std::move(receiving);
    // Figures already shown, from the cache or an earlier refresh, stay.
    if (!result) {
        log::warn(LOG_TARGET, "matches shared with the user could not be loaded",
                  {log::display("error", result.error().display())});
    }
}

void show_list(const std::shared_ptr<FriendsFeature>& feature, MainWindow& window,
               std::vector<std::uint32_t> followed) {
    std::lock_guard lock(feature->mutex);
    FriendsLadderState& state = feature->state;
    const std::unordered_set<std::uint32_t> kept(followed.begin(), followed.end());
    std::erase_if(state.ticked, [&kept](std::uint32_t account) { return !kept.contains(account); });
    std::erase_if(state.entries, [&kept](const auto& entry) { return !kept.contains(entry.first); });
    // A new refresh loads every player again: none has failed in it yet.
    state.failed.clear();
    state.followed = std::move(followed);
    rebuild(feature, window);
}

void show(const std::shared_ptr<FriendsFeature>& feature, MainWindow& window, std::uint32_t account,
          FriendSummary line) {
    std::lock_guard lock(feature->mutex);
    feature->state.entries.insert_or_assign(account, std::move(line));
    feature->state.failed.erase(account);
    rebuild(feature, window);
}

void show_refresh_error(const std::shared_ptr<FriendsFeature>& feature, MainWindow& window, std::uint32_t account,
                        UiErrorCode::Value code) {
    {
        std::lock_guard lock(feature->mutex);
        FriendsLadderState& state = feature->state;
        // A line from a cached copy or an earlier refresh stays as it is.
        if (!state.entries.contains(account) && state.failed.insert(account).second) rebuild(feature, window);
    }
    window.globals().friends_state()->set_refresh_error(code);
}

void show_error(const std::shared_ptr<FriendsFeature>& feature, MainWindow& window, UiErrorCode::Value code) {
    {
        // No player will be loaded: none may wait for it once the ladder shows again.
        std::lock_guard lock(feature->mutex);
        FriendsLadderState& state = feature->state;
        for (const std::uint32_t account : state.followed) {
            if (!state.entries.contains(account)) state.failed.insert(account);
        }
    }
    FriendsState* friends = window.globals().friends_state();
    friends->set_ladder_error(code);
    friends->set_ladder_state(LoadState::Failed);
}

void show_mates(const std::shared_ptr<FriendsFeature>& feature, MainWindow& window,
                std::vector<domain::MateStat> mates) {
    std::lock_guard lock(feature->mutex);
    FriendsLadderState& state = feature->state;
    std::unordered_map<std::uint32_t, domain::Record> with_me;
    for (const domain::MateStat& mate : mates) {
        if (std::ranges::find(state.followed, mate.mate) != state.followed.end()) {
            with_me.insert_or_assign(mate.mate, mate.record);
        }
    }
    state.mates = std::move(with_me);
    rebuild(feature, window);
}

void clear_mates(const std::shared_ptr<FriendsFeature>& feature, MainWindow& window) {
    std::lock_guard lock(feature->mutex);
    feature->state.mates.clear();
    rebuild_ladder(feature->state, std::nullopt, window);
}

void rebuild_ladder(const FriendsLadderState& state, std::optional<std::uint32_t> own_account, MainWindow& window) {
    view::FriendsLadder ladder = view::sort_ladder(state, own_account);
    FriendsState* friends = window.globals().friends_state();
    friends->set_has_my_profile(ladder.has_my_profile);
    friends->set_sort_key(ladder.sort_key);
    friends->set_ladder_rows(to_model(ladder.rows));
    friends->set_ticked_count(ladder.ticked_count);
    friends->set_ladder_state(LoadState::Loaded);
}

void sort_by(const std::shared_ptr<FriendsFeature>& feature, MainWindow& window, int key) {
    if (key < 0 || key > 3) return;
    std::lock_guard lock(feature->mutex);
    feature->state.sort_key = static_cast<std::uint8_t>(key);
    rebuild(feature, window);
}

void compare_with(const std::shared_ptr<FriendsFeature>& feature, MainWindow& window, std::string_view account_text) {
    const std::optional<std::uint32_t> account = text::parse_u32(account_text);
    if (!account) return;
    std::lock_guard lock(feature->mutex);
    std::vector<std::uint32_t>& ticked = feature->state.ticked;
    if (const auto found = std::ranges::find(ticked, *account); found != ticked.end()) {
        ticked.erase(found);
    } else if (ticked.size() < static_cast<std::size_t>(MAX_COMPARE)) {
        ticked.push_back(*account);
    }
    // Also after an ignored fifth tick, so that the boxes show the real selection.
    rebuild(feature, window);
}

void install(const std::shared_ptr<FriendsFeature>& feature, MainWindow& window) {
    const WindowHandle handle(window);
    FriendsState* state = window.globals().friends_state();
    state->install(&FriendsState::sort_by, [handle, feature](int key) {
        if (MainWindow* live = handle.upgrade()) sort_by(feature, *live, key);
    });
    state->install(&FriendsState::retry_refresh, [handle, feature] {
        if (MainWindow* live = handle.upgrade()) refresh(feature, *live, false);
    });
    state->install(&FriendsState::compare_with, [handle, feature](const QString& account) {
        if (MainWindow* live = handle.upgrade()) compare_with(feature, *live, account.toStdString());
    });
}

}  // namespace zendrift::app::features::friends

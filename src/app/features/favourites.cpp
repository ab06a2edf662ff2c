/*
 * Turns a press on the star, a removal in the ladder and the follow of the own account into
 * storage changes and then into what the screen shows. The handlers only settle which account is
 * meant and queue a coroutine; the coroutine awaits the storage service and posts the result to
 * the interface thread, where the header is marked before the ladder is refreshed. A failed change
 * is logged and posts nothing, so the screen keeps what it showed.
 */
#include "app/features/favourites.hpp"

#include <expected>
#include <optional>
#include <utility>

#include "app/bridge/post.hpp"
#include "app/features/player.hpp"
#include "app/globals/globals_holder.hpp"
#include "core/services/friends.hpp"
#include "domain/text/decimal_id.hpp"
#include "platform/log.hpp"

namespace zendrift::app::features {
namespace {

constexpr std::string_view WIRING_PLAYER_TARGET = "zendrift::features::wiring_player";
constexpr std::string_view WIRING_TARGET = "zendrift::features::wiring";

using Changed = std::expected<bool, ServiceError>;

// The continuation of a toggle or a removal that went through; the failure's log line otherwise.
void report_change(const std::shared_ptr<FavouritesFeature>& favourites, std::uint32_t account, Changed changed,
                   std::string_view target, std::string_view failure) {
    if (!changed) {
        log::error(target, failure, {log::display("error", changed.error().display())});
        return;
    }
    // Copied out by value, because the posted closure runs later, when the parameter it came from
    // may be gone. The captured shared_ptr keeps the record alive until then.
    const bool is_favourite = *changed;
    bridge::post(favourites->bridge->globals, [favourites, account, is_favourite](GlobalsHolder& live) {
        wiring::show_favourite_changed(favourites, live, account, is_favourite);
    });
}

void refresh_ladder(const FavouritesFeature& favourites, GlobalsHolder& globals) {
    // Calling an empty std::function throws, and the record's constructor leaves this one empty,
    // so the ladder is skipped until a refresh has been given.
    if (favourites.refresh_ladder) favourites.refresh_ladder(globals);
}

}  // namespace

namespace wiring_player {

void on_toggle_favourite(const std::shared_ptr<FavouritesFeature>& favourites) {
    // Read at the press and not when the task runs, so opening another player while earlier
    // changes wait does not redirect this one.
    const std::optional<std::uint32_t> account = favourites->player->account();
    if (!account) return;
    favourites->changes.queue(*favourites->bridge->runtime, [favourites, account = *account] {
        return toggle_favourite(favourites, account);
    });
}

void start_follow(const std::shared_ptr<FavouritesFeature>& favourites, std::uint32_t account) {
    favourites->changes.queue(*favourites->bridge->runtime,
                              [favourites, account] { return follow(favourites, account); });
}

// The parameters are taken by value, so the coroutine's frame holds its own copies and does not
// depend on the lambda that made it.
boost::asio::awaitable<void> toggle_favourite(std::shared_ptr<FavouritesFeature> favourites, std::uint32_t account) {
    auto toggling = services::friends::toggle_favourite(favourites->bridge->services.storage, account);
    Changed changed = co_await std::move(toggling);
    report_change(favourites, account, std::move(changed), WIRING_PLAYER_TARGET, "favourite could not be changed");
}

boost::asio::awaitable<void> follow(std::shared_ptr<FavouritesFeature> favourites, std::uint32_t account) {
    auto following = services::friends::follow(favourites->bridge->services.storage, account);
    Changed added = co_await std::move(following);
    if (!added) {
        log::error(WIRING_PLAYER_TARGET, "the user could not be followed", {log::display("error", added.error().display())});
        co_return;
    }
    // False means that nothing was added, so neither the star nor the ladder has anything new to
    // show.
    if (!*added) co_return;
    bridge::post(favourites->bridge->globals,
                 [favourites, account](GlobalsHolder& live) { show_followed(favourites, live, account); });
}

void show_followed(const std::shared_ptr<FavouritesFeature>& favourites, GlobalsHolder& globals,
                   std::uint32_t account) {
    player::mark_favourite(favourites->player, globals, account, true);
    // As wired in Features::create, the refresh reads the followed list from storage again, so the
    // account need not be passed on.
    refresh_ladder(*favourites, globals);
}

}  // namespace wiring_player

namespace wiring {

void on_remove_favourite(const std::shared_ptr<FavouritesFeature>& favourites, std::string_view account_text) {
    const std::optional<std::uint32_t> account = text::parse_u32(account_text);
    if (!account) return;
    favourites->changes.queue(*favourites->bridge->runtime, [favourites, account = *account] {
        return remove_favourite(favourites, account);
    });
}

boost::asio::awaitable<void> remove_favourite(std::shared_ptr<FavouritesFeature> favourites, std::uint32_t account) {
    auto removing = services::friends::remove_favourite(favourites->bridge->services.storage, account);
    std::expected<void, ServiceError> removed = co_await std::move(removing);
    // A removal has no value of its own: success becomes false, meaning no longer followed, and an
    // error is carried over. Both then take the same path as a toggle.
    Changed changed = removed ? Changed(false) : Changed(std::unexpected(std::move(removed.error())));
    report_change(favourites, account, std::move(changed), WIRING_TARGET, "favourite could not be removed");
}

void show_favourite_changed(const std::shared_ptr<FavouritesFeature>& favourites, GlobalsHolder& globals,
                            std::uint32_t account, bool is_favourite) {
    player::mark_favourite(favourites->player, globals, account, is_favourite);
    refresh_ladder(*favourites, globals);
}

void install_favourites(const std::shared_ptr<FavouritesFeature>& favourites, GlobalsHolder& globals) {
    globals.player_state()->install(&PlayerState::toggle_favourite,
                                    [favourites] { wiring_player::on_toggle_favourite(favourites); });
    globals.friends_state()->install(&FriendsState::remove_favourite, [favourites](const QString& account) {
        // The temporary string lives until the call returns, which is enough because the text is
        // parsed there and only the number goes into the queued task.
        on_remove_favourite(favourites, account.toStdString());
    });
}

}  // namespace wiring
}  // namespace zendrift::app::features

/*
 * Turns the window's, sidebar's and pages' callbacks into calls on the features that own each
 * screen. The handlers hold no state of their own: they parse the identifier if there is one, stop
 * work that the move makes pointless, switch the page and let the target feature load. Identifiers
 * arrive as text, and one that does not parse ends the handler before anything has changed.
 * `install_navigation` connects the handlers, each behind a check that the globals are still
 * there.
 */
#include "app/features/navigation.hpp"

#include <optional>

#include "app/features/comparison.hpp"
#include "app/features/friends.hpp"
#include "app/features/hero_page.hpp"
#include "app/features/heroes.hpp"
#include "app/features/matches.hpp"
#include "app/features/player.hpp"
#include "app/features/player_hero.hpp"
#include "app/features/search.hpp"
#include "app/globals/globals_holder.hpp"
#include "domain/text/decimal_id.hpp"

namespace zendrift::app::features::wiring {
namespace {

// These numbers go both ways: they are compared with the page the interface passes in and written
// back through `set_current_page`. The interface must number its pages the same way, and a number
// outside this list falls into the `default` branches and does nothing.
constexpr int PROFILE_PAGE = 0;
constexpr int HISTORY_PAGE = 1;
constexpr int HEROES_PAGE = 2;
constexpr int FRIENDS_PAGE = 3;

}  // namespace

// Back stays on the same page and undoes what was opened or filtered on it; `current_page` is not
// written here.
void on_back_requested(const Features& features, GlobalsHolder& globals, int page) {
    switch (page) {
        case PROFILE_PAGE: player_hero::close(features.player, globals); break;
        case HISTORY_PAGE:
            // Back on the history always lists the whole history again, detail open or not.
            features.match->slot.abort();
            globals.match_detail_state()->set_detail_open(false);
            // The reset must come first: `apply_history_filters` reads the filter from these
            // fields, and would otherwise pick the rows under the old one.
            player::reset_player_fields(globals);
            player::apply_history_filters(features.player, globals);
            break;
        case HEROES_PAGE:
            // Likewise the whole list, hero page open or not.
            hero_page::close(features.heroes, globals);
            // Clears the text in the search field, while the empty argument below clears the
            // filter on the list; doing only one would leave the field and the list at odds.
            globals.heroes_state()->set_hero_search_text(QString());
            heroes::filter(features.heroes, globals, {});
            break;
        // The ticked players stay ticked.
        case FRIENDS_PAGE: friends::comparing::leave(features.friends, globals); break;
        default: break;
    }
}

void on_refresh_requested(const Features& features, GlobalsHolder& globals, int page) {
    switch (page) {
        case PROFILE_PAGE:
        // Both pages show the same player, so one refresh serves them both.
        case HISTORY_PAGE: player::refresh(features.player, globals); break;
        // The list only: an open hero page stays as it is.
        case HEROES_PAGE: heroes::load(features.heroes, globals); break;
        // The flag sets a refresh the user asked for apart from the one made on arriving at the
        // page, which passes `false`.
        case FRIENDS_PAGE: friends::refresh(features.friends, globals, true); break;
        default: break;
    }
}

void on_page_changed(const Features& features, GlobalsHolder& globals, int page) {
    if (page == FRIENDS_PAGE) friends::refresh(features.friends, globals, false);
}

void on_open_my_profile(const Features& features, GlobalsHolder& globals) {
    // The page changes before the own account is looked up, so with none chosen the user still
    // lands on the profile page, with whatever it showed before.
    globals.navigation()->set_current_page(PROFILE_PAGE);
    const std::optional<std::uint32_t> own = features.bridge->own_account.get();
    if (!own) return;
    search::cancel(features.search, globals);
    player::open(features.player, globals, *own);
}

void on_open_profile(const Features& features, GlobalsHolder& globals, std::string_view account_text) {
    // Parsed before the page switch, unlike the own profile above: text that is no account leaves
    // the user where they are.
    const std::optional<std::uint32_t> account = text::parse_u32(account_text);
    if (!account) return;
    globals.navigation()->set_current_page(PROFILE_PAGE);
    search::cancel(features.search, globals);
    player::open(features.player, globals, *account);
}

void on_open_match(const Features& features, GlobalsHolder& globals, std::string_view match_text) {
    const std::optional<std::uint64_t> match_id = text::parse_u64(match_text);
    if (!match_id) return;
    // The player whose history is on screen goes along as the account to focus on in the match; it
    // may be empty, which `matches::open` accepts.
    matches::open(features.match, globals, *match_id, features.player->account());
}

void on_open_match_player(const Features& features, GlobalsHolder& globals, std::string_view account_text) {
    const std::optional<std::uint32_t> account = text::parse_u32(account_text);
    if (!account) return;
    // `player::open` closes the detail too, but it does not stop the match slot, so a match load
    // still running has to be aborted here.
    features.match->slot.abort();
    globals.match_detail_state()->set_detail_open(false);
    globals.navigation()->set_current_page(PROFILE_PAGE);
    search::cancel(features.search, globals);
    player::open(features.player, globals, *account);
}

void install_navigation(const Features& features, GlobalsHolder& globals) {
    const GlobalsHandle handle(globals);
    Navigation* navigation = globals.navigation();
    // `features` is captured by value because these handlers run long after the reference given to
    // `install_navigation` may have ended.
    navigation->install(&Navigation::back_requested, [handle, features](int page) {
        if (GlobalsHolder* live = handle.upgrade()) on_back_requested(features, *live, page);
    });
    navigation->install(&Navigation::refresh_requested, [handle, features](int page) {
        if (GlobalsHolder* live = handle.upgrade()) on_refresh_requested(features, *live, page);
    });
    navigation->install(&Navigation::page_changed, [handle, features](int page) {
        if (GlobalsHolder* live = handle.upgrade()) on_page_changed(features, *live, page);
    });
    navigation->install(&Navigation::open_my_profile, [handle, features] {
        if (GlobalsHolder* live = handle.upgrade()) on_open_my_profile(features, *live);
    });
    globals.heroes_state()->install(&HeroesState::open_player, [handle, features](const QString& account) {
        // The temporary string lives until the handler returns, so the handler may read its
        // `string_view` but must not keep it.
        if (GlobalsHolder* live = handle.upgrade()) on_open_profile(features, *live, account.toStdString());
    });
    globals.friends_state()->install(&FriendsState::open_profile, [handle, features](const QString& account) {
        if (GlobalsHolder* live = handle.upgrade()) on_open_profile(features, *live, account.toStdString());
    });
    globals.player_state()->install(&PlayerState::open_match, [handle, features](const QString& match) {
        if (GlobalsHolder* live = handle.upgrade()) on_open_match(features, *live, match.toStdString());
    });
    globals.match_detail_state()->install(&MatchDetailState::open_player, [handle, features](const QString& account) {
        if (GlobalsHolder* live = handle.upgrade()) on_open_match_player(features, *live, account.toStdString());
    });
}

}  // namespace zendrift::app::features::wiring

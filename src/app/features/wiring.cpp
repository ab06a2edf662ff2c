/*
 * Fills a window's globals with values known from the start, the two versions and the match
 * thresholds, then hands the same globals to one install step after another, with the parts of
 * Features that step works on. It all runs in one synchronous pass that returns nothing.
 * Global::install keeps a single handler for a callback, so if two steps named the same callback,
 * the later one would win.
 */
#include "app/features/wiring.hpp"

#include <QtGlobal>

#include "platform/build_version.hpp"
#include "app/features/favourites.hpp"
#include "app/features/own_profile.hpp"
#include "app/features/comparison.hpp"
#include "app/features/friends.hpp"
#include "app/features/player.hpp"
#include "app/features/player_hero.hpp"
#include "app/features/hero_page.hpp"
#include "app/features/heroes.hpp"
#include "app/features/matches.hpp"
#include "app/features/navigation.hpp"
#include "app/features/search.hpp"
#include "app/features/settings.hpp"
#include "app/features/update.hpp"
#include "app/globals/globals_holder.hpp"
#include "domain/meta/relations.hpp"
#include "core/view/hero_ladder.hpp"

namespace zendrift::app::features::wiring {

void connect(const Features& features, GlobalsHolder& globals) {
    // The size goes with the data, so the text need not end in a null byte.
    globals.app_info()->set_version(QString::fromUtf8(platform::build_version.data(), platform::build_version.size()));
    // The toolkit the program runs on, for the About page's badge.
    globals.app_info()->set_toolkit_version(QString::fromLatin1(qVersion()));

    // The thresholds the screens quote are the ones the core applies.
    globals.player_state()->set_ladder_min_matches(static_cast<int>(view::ladder_min_matches));
    // The ladders of both screens quote view::ladder_min_matches and so agree; this minimum comes
    // from a constant of its own.
    globals.heroes_state()->set_hero_min_matches(static_cast<int>(domain::meta::min_pair_matches));
    globals.heroes_state()->set_hero_ladder_min_matches(static_cast<int>(view::ladder_min_matches));

    player::install(features.player, globals);
    player_hero::install(features.player, features.friends, globals);
    search::install(features.search, globals);
    matches::install(features.match, globals);
    friends::install(features.friends, globals);
    friends::comparing::install(features.friends, globals);
    install_navigation(features, globals);
    heroes::install(features.heroes, globals);
    hero_page::install(features.heroes, features.friends, globals);
    install_favourites(features.favourites, globals);
    install_own_profile(features, globals);
    settings::install(features.settings, globals);
    update::install(features.update, globals);
}

}  // namespace zendrift::app::features::wiring

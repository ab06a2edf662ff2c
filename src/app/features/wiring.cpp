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
#include "app/window/main_window.hpp"
#include "domain/meta/relations.hpp"
#include "core/view/hero_ladder.hpp"

namespace zendrift::app::features::wiring {

void connect(const Features& features, MainWindow& window) {
    GlobalsHolder& globals = window.globals();
    globals.app_info()->set_version(QString::fromUtf8(platform::build_version.data(), platform::build_version.size()));
    // The toolkit the program runs on, for the About page's badge.
    globals.app_info()->set_toolkit_version(QString::fromLatin1(qVersion()));

    // The thresholds the screens quote are the ones the core applies.
    globals.player_state()->set_ladder_min_matches(static_cast<int>(view::ladder_min_matches));
    globals.heroes_state()->set_hero_min_matches(static_cast<int>(domain::meta::min_pair_matches));
    globals.heroes_state()->set_hero_ladder_min_matches(static_cast<int>(view::ladder_min_matches));

    player::install(features.player, window);
    player_hero::install(features.player, features.friends, window);
    search::install(features.search, window);
    matches::install(features.match, window);
    friends::install(features.friends, window);
    friends::comparing::install(features.friends, window);
    install_navigation(features, window);
    heroes::install(features.heroes, window);
    hero_page::install(features.heroes, features.friends, window);
    install_favourites(features.favourites, window);
    install_own_profile(features, window);
    settings::install(features.settings, window);
    update::install(features.update, window);
}

}  // namespace zendrift::app::features::wiring

/*
 * Builds the records that the features share around one bridge. The player record is made early
 * because search and favourites hold the same one, and the favourites' ladder refresh is set once
 * the friends record exists.
 */
#include "app/features/features.hpp"

#include <utility>

#include "app/features/friends.hpp"

namespace zendrift::app {

// config_path reads the member file, since the parameter has been moved from by then; this needs
// file to stay declared before config_path.
SharedSettings::SharedSettings(std::shared_ptr<Bridge> bridge_, std::shared_ptr<config::SettingsFile> file_,
                               config::Settings settings_, std::uint8_t language_at_start_)
    : bridge(std::move(bridge_)), file(std::move(file_)), config_path(file->path()),
      language_at_start(language_at_start_), settings(std::move(settings_)) {}

config::Settings SharedSettings::copy() const {
    std::lock_guard lock(mutex);
    return settings;
}

Features Features::create(std::shared_ptr<Bridge> bridge, std::shared_ptr<config::SettingsFile> file,
                          config::Settings settings, std::uint8_t language_at_start) {
    bridge->own_account.set(settings.account_id);
    Features features;
    features.bridge = bridge;
    features.player = std::make_shared<PlayerFeature>(bridge);
    features.search = std::make_shared<SearchFeature>(bridge, features.player);
    features.match = std::make_shared<MatchFeature>(bridge);
    features.heroes = std::make_shared<HeroesFeature>(bridge);
    features.friends = std::make_shared<FriendsFeature>(bridge);
    features.favourites = std::make_shared<FavouritesFeature>(bridge, features.player);
    // A weak pointer, so the favourites do not keep the friends record alive; once it is gone, the
    // refresh does nothing.
    features.favourites->refresh_ladder = [ladder = std::weak_ptr(features.friends)](GlobalsHolder& globals) {
        if (const std::shared_ptr<FriendsFeature> live = ladder.lock()) features::friends::refresh(live, globals, false);
    };
    features.settings = std::make_shared<SharedSettings>(bridge, std::move(file), std::move(settings), language_at_start);
    features.update = std::make_shared<UpdateFeature>(std::move(bridge));
    return features;
}

}  // namespace zendrift::app

/*
 * Chooses or clears the user's own account. The profile header's button toggles it against the
 * player shown, and the Settings page always clears it; both go through `set_me`, which hands the
 * save to the settings feature. Nothing here writes the own account in the bridge directly.
 */
#include "app/features/own_profile.hpp"

#include "app/features/settings.hpp"
#include "app/globals/globals_holder.hpp"

namespace zendrift::app::features {

namespace wiring_player {

void set_me(const std::shared_ptr<FavouritesFeature>& favourites, const std::shared_ptr<SharedSettings>& settings,
            std::optional<std::uint32_t> account) {
    settings::save_me(settings, favourites, account);
}

void on_set_as_me(const std::shared_ptr<FavouritesFeature>& favourites, const std::shared_ptr<SharedSettings>& settings) {
    const std::optional<std::uint32_t> shown = favourites->player->account();
    // With no player shown there is nothing to choose, and going on would clear the own account
    // instead.
    if (!shown) return;
    const std::optional<std::uint32_t> own = favourites->bridge->own_account.get();
    // `shown` holds a value here, so an empty `own` never equals it. With 7 shown, an own account
    // of 7 is cleared, while an own account of 9, or none, becomes 7.
    set_me(favourites, settings, own == shown ? std::nullopt : shown);
}

}  // namespace wiring_player

namespace wiring {

void on_forget_my_profile(const std::shared_ptr<FavouritesFeature>& favourites,
                          const std::shared_ptr<SharedSettings>& settings) {
    wiring_player::set_me(favourites, settings, std::nullopt);
}

void install_own_profile(const Features& features, GlobalsHolder& globals) {
    // The two shared pointers are copied into the handler, so it stays valid after `features` is
    // gone.
    globals.player_state()->install(&PlayerState::set_as_me, [favourites = features.favourites,
                                                              settings = features.settings] {
        wiring_player::on_set_as_me(favourites, settings);
    });
    globals.settings_state()->install(&SettingsState::forget_my_profile, [favourites = features.favourites,
                                                                          settings = features.settings] {
        on_forget_my_profile(favourites, settings);
    });
}

}  // namespace wiring
}  // namespace zendrift::app::features

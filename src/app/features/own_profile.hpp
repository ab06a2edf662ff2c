#pragma once
// The user's own profile: "C'EST MOI" of the profile header chooses or
// clears it, "Oublier" of the Settings page clears it. The choice is made,
// for the whole program, once the settings file holds it.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/features/features.hpp"

namespace zendrift::app {

class GlobalsHolder;

namespace features::wiring_player {

// Interface thread: the own account's save; once written, the own account in
// the bridge and, for a chosen account, the follow. Clearing never unfollows.
void set_me(const std::shared_ptr<FavouritesFeature>& favourites, const std::shared_ptr<SharedSettings>& settings,
            std::optional<std::uint32_t> account);

// PlayerState.set_as_me: the shown (or opening) player becomes the own
// account, or stops being it when it already is.
void on_set_as_me(const std::shared_ptr<FavouritesFeature>& favourites, const std::shared_ptr<SharedSettings>& settings);

}  // namespace features::wiring_player

namespace features::wiring {

// SettingsState.forget_my_profile.
void on_forget_my_profile(const std::shared_ptr<FavouritesFeature>& favourites,
                          const std::shared_ptr<SharedSettings>& settings);

// Interface thread, once: the handlers of set_as_me and forget_my_profile.
void install_own_profile(const Features& features, GlobalsHolder& globals);

}  // namespace features::wiring
}  // namespace zendrift::app

#pragma once
// Settings changes: written in the background, one at a time, in the order
// the user made them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/features/features.hpp"

namespace zendrift::app {

class GlobalsHolder;

namespace features::settings {

inline constexpr std::string_view LOG_TARGET = "zendrift::features::settings";

// Interface thread. Queues `change` for the settings file; the record in
// `shared` becomes the changed one only once the file was written. `written`
// runs on a worker after the write, whatever its outcome.
void save(const std::shared_ptr<SharedSettings>& shared, SharedSettings::Change change,
          SharedSettings::Written written = {});

// SettingsState.my_account from Bridge.own_account: plain decimal, or "".
void show_my_account(const Bridge& bridge, GlobalsHolder& globals);

// Interface thread, after a key change was written or refused.
void show_key_saved(GlobalsHolder& globals, bool key_present, bool written);

// Interface thread: saves `account` as the own account. Only once the file
// holds it does it become Bridge.own_account and, when chosen, get followed;
// a write that fails leaves the own account as it was and says so on the
// Settings page. show_saved_me follows either way.
void save_me(const std::shared_ptr<SharedSettings>& settings, std::shared_ptr<FavouritesFeature> favourites,
             std::optional<std::uint32_t> account);

// Interface thread: the Settings page's own account, the own-profile marks
// and the ladder follow Bridge.own_account.
void show_saved_me(const std::shared_ptr<FavouritesFeature>& favourites, GlobalsHolder& globals);

// Interface thread, once: the Settings page's first values from the stored
// settings, and its handlers.
void install(const std::shared_ptr<SharedSettings>& settings, GlobalsHolder& globals);

void on_language_selected(const std::shared_ptr<SharedSettings>& settings, int index);
void on_appearance_selected(const GlobalsHandle& globals, const std::shared_ptr<SharedSettings>& settings, int index);
void on_steam_key_submitted(const std::shared_ptr<SharedSettings>& settings, std::string_view text);

}  // namespace features::settings
}  // namespace zendrift::app

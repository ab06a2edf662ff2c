#pragma once
// Settings changes: written in the background, one at a time, in the order
// the user made them.

#include <memory>

#include "app/features/features.hpp"

namespace zendrift::app {

class MainWindow;

namespace features::settings {

inline constexpr std::string_view LOG_TARGET = "zendrift::features::settings";

// Interface thread. Queues `change` for the settings file; the record in
// `shared` becomes the changed one only once the file was written. `written`
// runs on a worker after the write, whatever its outcome.
void save(const std::shared_ptr<SharedSettings>& shared, SharedSettings::Change change,
          SharedSettings::Written written = {});

// SettingsState.my_account from Bridge.own_account: plain decimal, or "".
void show_my_account(const Bridge& bridge, MainWindow& window);

// Interface thread, after a key change was written or refused.
void show_key_saved(MainWindow& window, bool key_present, bool written);

}  // namespace features::settings
}  // namespace zendrift::app

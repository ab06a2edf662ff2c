#pragma once
// Joins the window to the application once: the first values of the
// globals that come from the program, and the handlers of the callbacks
// whose features exist.

#include <string_view>

#include "app/features/features.hpp"

namespace zendrift::app {

class MainWindow;

namespace features::wiring {

// The product's download page, opened when the installer cannot run in place.
inline constexpr std::string_view DOWNLOAD_PAGE = "https://zendrift.example/download";

// Interface thread, after the window exists and before the first loads.
void connect(const Features& features, MainWindow& window);

void on_language_selected(const std::shared_ptr<SharedSettings>& settings, int index);
void on_appearance_selected(const WindowHandle& window, const std::shared_ptr<SharedSettings>& settings, int index);
void on_steam_key_submitted(const std::shared_ptr<SharedSettings>& settings, std::string_view text);
void on_check_for_update(const WindowHandle& window, const std::shared_ptr<UpdateFeature>& update);
void on_install_update(const WindowHandle& window, const std::shared_ptr<UpdateFeature>& update);

}  // namespace features::wiring
}  // namespace zendrift::app

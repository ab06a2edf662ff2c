#include "app/features/wiring.hpp"

#include <optional>
#include <string>
#include <utility>

#include "platform/build_version.hpp"
#include "app/bridge/post.hpp"
#include "app/features/settings.hpp"
#include "app/features/update.hpp"
#include "app/window/main_window.hpp"
#include "infra/error.hpp"
#include "infra/steam/normalize_key.hpp"

namespace zendrift::app::features::wiring {

void on_language_selected(const std::shared_ptr<SharedSettings>& settings, int index) {
    std::string code = index == 1 ? "en" : "fr";
    settings::save(settings, [code = std::move(code)](config::Settings& record) { record.language = code; });
}

void on_appearance_selected(const WindowHandle& window, const std::shared_ptr<SharedSettings>& settings, int index) {
    MainWindow* live = window.upgrade();
    if (live == nullptr) return;
    const bool night = index == 1;
    live->globals().theme()->set_is_night(night);
    settings::save(settings, [night](config::Settings& record) { record.night = night; });
}

void on_steam_key_submitted(const std::shared_ptr<SharedSettings>& settings, std::string_view text) {
    std::optional<std::string> key = steam::normalize_key(text);
    auto change = [key](config::Settings& record) { record.steam_api_key = key; };
    auto written = [bridge = settings->bridge, key](const config::Settings&, bool was_written) {
        if (was_written) bridge->services.steam->set_key(key);
        bridge::post(bridge->window, [present = key.has_value(), was_written](MainWindow& live) {
            settings::show_key_saved(live, present, was_written);
        });
    };
    settings::save(settings, std::move(change), std::move(written));
}

void on_check_for_update(const WindowHandle& window, const std::shared_ptr<UpdateFeature>& update) {
    if (MainWindow* live = window.upgrade()) update::start_check(update, *live, false);
}

void on_install_update(const WindowHandle& window, const std::shared_ptr<UpdateFeature>& update) {
    if (MainWindow* live = window.upgrade()) update::start_download(update, *live);
}

void connect(const Features& features, MainWindow& window) {
    GlobalsHolder& globals = window.globals();
    const WindowHandle handle(window);

    globals.app_info()->set_version(QString::fromUtf8(platform::build_version.data(), platform::build_version.size()));
    globals.settings_state()->set_config_path(QString::fromStdString(error::path_text(features.settings->config_path)));
    {
        const config::Settings settings = features.settings->copy();
        SettingsState* state = globals.settings_state();
        state->set_steam_key_saved(settings.steam_api_key.has_value());
        // The interface language actually in use, which is the one the
        // restart notice compares the selector with.
        state->set_language_index(features.settings->language_at_start);
        state->set_language_at_start(features.settings->language_at_start);
        state->set_appearance_index(settings.night ? 1 : 0);
        globals.theme()->set_is_night(settings.night);
    }
    settings::show_my_account(*features.bridge, window);

    globals.player_state()->set_ladder_min_matches(10);
    globals.heroes_state()->set_hero_min_matches(100);
    globals.heroes_state()->set_hero_ladder_min_matches(10);

    SettingsState* settings_state = globals.settings_state();
    settings_state->install(&SettingsState::steam_key_submitted, [settings = features.settings](const QString& text) {
        on_steam_key_submitted(settings, text.toStdString());
    });
    settings_state->install(&SettingsState::language_selected,
                            [settings = features.settings](int index) { on_language_selected(settings, index); });
    settings_state->install(&SettingsState::appearance_selected, [handle, settings = features.settings](int index) {
        on_appearance_selected(handle, settings, index);
    });

    UpdateState* update_state = globals.update_state();
    update_state->set_can_install(true);
    update_state->set_download_url(QString::fromUtf8(DOWNLOAD_PAGE.data(), static_cast<qsizetype>(DOWNLOAD_PAGE.size())));
    update_state->install(&UpdateState::check_for_update,
                          [handle, update = features.update] { on_check_for_update(handle, update); });
    update_state->install(&UpdateState::install_update,
                          [handle, update = features.update] { on_install_update(handle, update); });
}

}  // namespace zendrift::app::features::wiring

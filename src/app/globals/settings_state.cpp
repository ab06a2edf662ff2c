#include "app/globals/settings_state.hpp"

#include "app/globals/globals_holder.hpp"

namespace zendrift::app {

SettingsState::SettingsState(QObject* parent) : Global(parent) {}

SettingsState* SettingsState::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).settings_state();
}

void SettingsState::set_my_account(const QString& value) {
    if (assign(my_account_, value)) Q_EMIT my_account_changed();
}

void SettingsState::set_config_path(const QString& value) {
    if (assign(config_path_, value)) Q_EMIT config_path_changed();
}

void SettingsState::set_steam_key_saved(bool value) {
    if (assign(steam_key_saved_, value)) Q_EMIT steam_key_saved_changed();
}

void SettingsState::set_language_index(int value) {
    if (assign(language_index_, value)) Q_EMIT language_index_changed();
}

void SettingsState::set_appearance_index(int value) {
    if (assign(appearance_index_, value)) Q_EMIT appearance_index_changed();
}

void SettingsState::set_language_at_start(int value) {
    if (assign(language_at_start_, value)) Q_EMIT language_at_start_changed();
}

void SettingsState::set_key_status(int value) {
    if (assign(key_status_, value)) Q_EMIT key_status_changed();
}

}  // namespace zendrift::app

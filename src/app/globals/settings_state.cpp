/*
 * Gives QML the settings object that the engine's GlobalsHolder keeps, so the interface and C++
 * share one instance.
 */
#include "app/globals/settings_state.hpp"

#include "app/globals/globals_holder.hpp"

namespace zendrift::app {

SettingsState::SettingsState(QObject* parent) : Global(parent) {}

SettingsState* SettingsState::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).settings_state();
}

}  // namespace zendrift::app

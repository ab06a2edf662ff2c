/*
 * Passes construction on to Global and looks the QML singleton up through GlobalsHolder, building
 * none here.
 */
#include "app/globals/player_state.hpp"

#include "app/globals/globals_holder.hpp"

namespace zendrift::app {

PlayerState::PlayerState(QObject* parent) : Global(parent) {}

PlayerState* PlayerState::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).player_state();
}

}  // namespace zendrift::app

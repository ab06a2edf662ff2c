/*
 * Resolves the QML singleton to the UpdateState that the engine's GlobalsHolder keeps, without
 * constructing a second one.
 */
#include "app/globals/update_state.hpp"

#include "app/globals/globals_holder.hpp"

namespace zendrift::app {

UpdateState::UpdateState(QObject* parent) : Global(parent) {}

UpdateState* UpdateState::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).update_state();
}

}  // namespace zendrift::app

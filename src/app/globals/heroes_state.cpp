/*
 * Hands QML the HeroesState held by its engine's GlobalsHolder, the object the application writes
 * to.
 */
#include "app/globals/heroes_state.hpp"

#include "app/globals/globals_holder.hpp"

namespace zendrift::app {

HeroesState::HeroesState(QObject* parent) : Global(parent) {}

HeroesState* HeroesState::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).heroes_state();
}

}  // namespace zendrift::app

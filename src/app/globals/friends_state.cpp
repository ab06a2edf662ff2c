/*
 * Hands QML the FriendsState held by its engine's GlobalsHolder, so both sides share one ladder.
 */
#include "app/globals/friends_state.hpp"

#include "app/globals/globals_holder.hpp"

namespace zendrift::app {

FriendsState::FriendsState(QObject* parent) : Global(parent) {}

FriendsState* FriendsState::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).friends_state();
}

}  // namespace zendrift::app

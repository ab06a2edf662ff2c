/*
 * Hands QML the MatchDetailState held by its engine's GlobalsHolder, so the application's writes
 * reach the detail shown.
 */
#include "app/globals/match_detail_state.hpp"

#include "app/globals/globals_holder.hpp"

namespace zendrift::app {

MatchDetailState::MatchDetailState(QObject* parent) : Global(parent) {}

MatchDetailState* MatchDetailState::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).match_detail_state();
}

}  // namespace zendrift::app

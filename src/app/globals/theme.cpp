/*
 * Hands QML the Theme kept by the engine's GlobalsHolder instead of constructing another.
 */
#include "app/globals/theme.hpp"

#include "app/globals/globals_holder.hpp"

namespace zendrift::app {

Theme::Theme(QObject* parent) : Global(parent) {}

Theme* Theme::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).theme();
}

}  // namespace zendrift::app

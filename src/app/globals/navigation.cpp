/*
 * Hands QML the Navigation held by its engine's GlobalsHolder, so both sides see one current page.
 */
#include "app/globals/navigation.hpp"

#include "app/globals/globals_holder.hpp"

namespace zendrift::app {

Navigation::Navigation(QObject* parent) : Global(parent) {}

Navigation* Navigation::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).navigation();
}

}  // namespace zendrift::app

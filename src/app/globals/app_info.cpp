/*
 * Hands QML the AppInfo held by its engine's GlobalsHolder, instead of a separate one.
 */
#include "app/globals/app_info.hpp"

#include "app/globals/globals_holder.hpp"

namespace zendrift::app {

AppInfo::AppInfo(QObject* parent) : Global(parent) {}

AppInfo* AppInfo::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).app_info();
}

}  // namespace zendrift::app

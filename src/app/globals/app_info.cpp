#include "app/globals/app_info.hpp"

#include "app/globals/globals_holder.hpp"

namespace zendrift::app {

AppInfo::AppInfo(QObject* parent) : Global(parent) {}

AppInfo* AppInfo::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).app_info();
}

void AppInfo::set_version(const QString& value) {
    if (assign(version_, value)) Q_EMIT version_changed();
}

void AppInfo::set_language_index(int value) {
    if (assign(language_index_, value)) Q_EMIT language_index_changed();
}

}  // namespace zendrift::app

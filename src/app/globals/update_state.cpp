#include "app/globals/update_state.hpp"

#include "app/globals/globals_holder.hpp"

namespace zendrift::app {

UpdateState::UpdateState(QObject* parent) : Global(parent) {}

UpdateState* UpdateState::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).update_state();
}

void UpdateState::set_update_status(int value) {
    if (assign(update_status_, value)) Q_EMIT update_status_changed();
}

void UpdateState::set_update_error(int value) {
    if (assign(update_error_, value)) Q_EMIT update_error_changed();
}

void UpdateState::set_available_version(const QString& value) {
    if (assign(available_version_, value)) Q_EMIT available_version_changed();
}

void UpdateState::set_can_install(bool value) {
    if (assign(can_install_, value)) Q_EMIT can_install_changed();
}

void UpdateState::set_download_url(const QString& value) {
    if (assign(download_url_, value)) Q_EMIT download_url_changed();
}

}  // namespace zendrift::app

#include "app/globals/theme.hpp"

#include "app/globals/globals_holder.hpp"

namespace zendrift::app {

Theme::Theme(QObject* parent) : Global(parent) {}

Theme* Theme::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).theme();
}

void Theme::set_is_night(bool value) {
    if (assign(is_night_, value)) Q_EMIT is_night_changed();
}

}  // namespace zendrift::app

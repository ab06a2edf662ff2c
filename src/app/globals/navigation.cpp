#include "app/globals/navigation.hpp"

#include "app/globals/globals_holder.hpp"

namespace zendrift::app {

Navigation::Navigation(QObject* parent) : Global(parent) {}

Navigation* Navigation::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).navigation();
}

void Navigation::set_current_page(int value) {
    if (assign(current_page_, value)) Q_EMIT current_page_changed();
}

void Navigation::set_my_profile_set(bool value) {
    if (assign(my_profile_set_, value)) Q_EMIT my_profile_set_changed();
}

void Navigation::set_update_available(bool value) {
    if (assign(update_available_, value)) Q_EMIT update_available_changed();
}

}  // namespace zendrift::app

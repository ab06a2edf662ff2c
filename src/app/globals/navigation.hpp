#pragma once
// The page shown and the sidebar's callbacks.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/globals/global.hpp"

class QQmlEngine;
class QJSEngine;

namespace zendrift::app {

class Navigation : public zendrift::app::Global {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ZENDRIFT_TWO_WAY_PROPERTY(int, current_page)
    ZENDRIFT_PROPERTY(bool, my_profile_set)
    ZENDRIFT_PROPERTY(bool, update_available)

public:
    // Not default-constructible: QML must take the instance from create().
    explicit Navigation(QObject* parent);

    // The instance owned by the engine's window.
    static Navigation* create(QQmlEngine* qml, QJSEngine* js);

Q_SIGNALS:
    // Callbacks, raised by the interface.
    void page_changed(int page);
    void back_requested(int page);
    void refresh_requested(int page);
    void open_my_profile();
};

}  // namespace zendrift::app

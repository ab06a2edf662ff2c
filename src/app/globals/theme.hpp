#pragma once
// The appearance flag; the colour pairs it selects live in the interface.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/globals/global.hpp"

class QQmlEngine;
class QJSEngine;

namespace zendrift::app {

class Theme : public zendrift::app::Global {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ZENDRIFT_PROPERTY(bool, is_night)

public:
    // Not default-constructible: QML must take the instance from create().
    explicit Theme(QObject* parent);

    // The instance owned by the engine's window.
    static Theme* create(QQmlEngine* qml, QJSEngine* js);
};

}  // namespace zendrift::app

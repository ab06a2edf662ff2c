#pragma once
// The application's version, the Qt version it runs on, and the interface language actually in use (0 French, 1 English), which every text chosen by language follows.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/globals/global.hpp"

class QQmlEngine;
class QJSEngine;

namespace zendrift::app {

class AppInfo : public zendrift::app::Global {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ZENDRIFT_PROPERTY(QString, version)
    ZENDRIFT_PROPERTY(int, language_index)
    ZENDRIFT_PROPERTY(QString, toolkit_version)

public:
    // Not default-constructible: QML must take the instance from create().
    explicit AppInfo(QObject* parent);

    // The instance owned by the engine's window.
    static AppInfo* create(QQmlEngine* qml, QJSEngine* js);
};

}  // namespace zendrift::app

#pragma once
// The update card and the sidebar's update notice.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/globals/global.hpp"

class QQmlEngine;
class QJSEngine;

namespace zendrift::app {

class UpdateState : public zendrift::app::Global {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ZENDRIFT_PROPERTY(zendrift::app::UpdateStatus::Value, update_status)
    ZENDRIFT_PROPERTY(zendrift::app::UiErrorCode::Value, update_error)
    ZENDRIFT_PROPERTY(QString, available_version)
    ZENDRIFT_PROPERTY(bool, can_install)
    ZENDRIFT_PROPERTY(QString, download_url)

public:
    // Not default-constructible: QML must take the instance from create().
    explicit UpdateState(QObject* parent);

    // The instance owned by the engine's window.
    static UpdateState* create(QQmlEngine* qml, QJSEngine* js);

Q_SIGNALS:
    // Callbacks, raised by the interface.
    void check_for_update();
    void install_update();
};

}  // namespace zendrift::app

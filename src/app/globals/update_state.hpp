#pragma once
// The update card and the sidebar's update notice.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/globals/global.hpp"

class QQmlEngine;
class QJSEngine;

namespace zendrift::app {

class UpdateState : public Global {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int update_status READ update_status NOTIFY update_status_changed)
    Q_PROPERTY(int update_error READ update_error NOTIFY update_error_changed)
    Q_PROPERTY(QString available_version READ available_version NOTIFY available_version_changed)
    Q_PROPERTY(bool can_install READ can_install NOTIFY can_install_changed)
    Q_PROPERTY(QString download_url READ download_url NOTIFY download_url_changed)

public:
    // Not default-constructible: QML must take the instance from create().
    explicit UpdateState(QObject* parent);

    // The instance owned by the engine's window.
    static UpdateState* create(QQmlEngine* qml, QJSEngine* js);

    int update_status() const { return update_status_; }
    void set_update_status(int value);
    int update_error() const { return update_error_; }
    void set_update_error(int value);
    QString available_version() const { return available_version_; }
    void set_available_version(const QString& value);
    bool can_install() const { return can_install_; }
    void set_can_install(bool value);
    QString download_url() const { return download_url_; }
    void set_download_url(const QString& value);

Q_SIGNALS:
    void update_status_changed();
    void update_error_changed();
    void available_version_changed();
    void can_install_changed();
    void download_url_changed();

    // Callbacks, raised by the interface.
    void check_for_update();
    void install_update();

private:
    int update_status_ = 0;
    int update_error_ = 0;
    QString available_version_;
    bool can_install_ = false;
    QString download_url_;
};

}  // namespace zendrift::app

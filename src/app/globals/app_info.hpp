#pragma once
// The application's version, and the interface language actually in use (0 French, 1 English), which every text chosen by language follows.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/globals/global.hpp"

class QQmlEngine;
class QJSEngine;

namespace zendrift::app {

class AppInfo : public Global {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString version READ version NOTIFY version_changed)
    Q_PROPERTY(int language_index READ language_index NOTIFY language_index_changed)

public:
    // Not default-constructible: QML must take the instance from create().
    explicit AppInfo(QObject* parent);

    // The instance owned by the engine's window.
    static AppInfo* create(QQmlEngine* qml, QJSEngine* js);

    QString version() const { return version_; }
    void set_version(const QString& value);
    int language_index() const { return language_index_; }
    void set_language_index(int value);

Q_SIGNALS:
    void version_changed();
    void language_index_changed();

private:
    QString version_;
    int language_index_ = 0;
};

}  // namespace zendrift::app

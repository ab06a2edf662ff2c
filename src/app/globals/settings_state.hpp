#pragma once
// The settings screen.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/globals/global.hpp"

class QQmlEngine;
class QJSEngine;

namespace zendrift::app {

class SettingsState : public zendrift::app::Global {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ZENDRIFT_PROPERTY(QString, my_account)
    ZENDRIFT_PROPERTY(QString, config_path)
    ZENDRIFT_PROPERTY(bool, steam_key_saved)
    ZENDRIFT_TWO_WAY_PROPERTY(int, language_index)
    ZENDRIFT_TWO_WAY_PROPERTY(int, appearance_index)
    ZENDRIFT_PROPERTY(int, language_at_start)
    ZENDRIFT_TWO_WAY_PROPERTY(zendrift::app::KeyStatus::Value, key_status)
    ZENDRIFT_PROPERTY(bool, my_account_write_failed)

public:
    // Not default-constructible: QML must take the instance from create().
    explicit SettingsState(QObject* parent);

    // The instance owned by the engine's window.
    static SettingsState* create(QQmlEngine* qml, QJSEngine* js);

Q_SIGNALS:
    // Callbacks, raised by the interface.
    void language_selected(int index);
    void appearance_selected(int index);
    void steam_key_submitted(const QString& text);
    void forget_my_profile();
};

}  // namespace zendrift::app

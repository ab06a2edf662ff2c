#pragma once
// The settings screen.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/globals/global.hpp"

class QQmlEngine;
class QJSEngine;

namespace zendrift::app {

class SettingsState : public Global {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString my_account READ my_account NOTIFY my_account_changed)
    Q_PROPERTY(QString config_path READ config_path NOTIFY config_path_changed)
    Q_PROPERTY(bool steam_key_saved READ steam_key_saved NOTIFY steam_key_saved_changed)
    Q_PROPERTY(int language_index READ language_index WRITE set_language_index NOTIFY language_index_changed)
    Q_PROPERTY(int appearance_index READ appearance_index WRITE set_appearance_index NOTIFY appearance_index_changed)
    Q_PROPERTY(int language_at_start READ language_at_start NOTIFY language_at_start_changed)
    Q_PROPERTY(int key_status READ key_status NOTIFY key_status_changed)

public:
    // Not default-constructible: QML must take the instance from create().
    explicit SettingsState(QObject* parent);

    // The instance owned by the engine's window.
    static SettingsState* create(QQmlEngine* qml, QJSEngine* js);

    QString my_account() const { return my_account_; }
    void set_my_account(const QString& value);
    QString config_path() const { return config_path_; }
    void set_config_path(const QString& value);
    bool steam_key_saved() const { return steam_key_saved_; }
    void set_steam_key_saved(bool value);
    int language_index() const { return language_index_; }
    void set_language_index(int value);
    int appearance_index() const { return appearance_index_; }
    void set_appearance_index(int value);
    int language_at_start() const { return language_at_start_; }
    void set_language_at_start(int value);
    int key_status() const { return key_status_; }
    void set_key_status(int value);

Q_SIGNALS:
    void my_account_changed();
    void config_path_changed();
    void steam_key_saved_changed();
    void language_index_changed();
    void appearance_index_changed();
    void language_at_start_changed();
    void key_status_changed();

    // Callbacks, raised by the interface.
    void language_selected(int index);
    void appearance_selected(int index);
    void steam_key_submitted(const QString& text);
    void forget_my_profile();

private:
    QString my_account_;
    QString config_path_;
    bool steam_key_saved_ = false;
    int language_index_ = 0;
    int appearance_index_ = 0;
    int language_at_start_ = 0;
    int key_status_ = 0;
};

}  // namespace zendrift::app

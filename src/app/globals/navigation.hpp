#pragma once
// The page shown and the sidebar's callbacks.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/globals/global.hpp"

class QQmlEngine;
class QJSEngine;

namespace zendrift::app {

class Navigation : public Global {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int current_page READ current_page WRITE set_current_page NOTIFY current_page_changed)
    Q_PROPERTY(bool my_profile_set READ my_profile_set NOTIFY my_profile_set_changed)
    Q_PROPERTY(bool update_available READ update_available NOTIFY update_available_changed)

public:
    // Not default-constructible: QML must take the instance from create().
    explicit Navigation(QObject* parent);

    // The instance owned by the engine's window.
    static Navigation* create(QQmlEngine* qml, QJSEngine* js);

    int current_page() const { return current_page_; }
    void set_current_page(int value);
    bool my_profile_set() const { return my_profile_set_; }
    void set_my_profile_set(bool value);
    bool update_available() const { return update_available_; }
    void set_update_available(bool value);

Q_SIGNALS:
    void current_page_changed();
    void my_profile_set_changed();
    void update_available_changed();

    // Callbacks, raised by the interface.
    void page_changed(int page);
    void back_requested(int page);
    void refresh_requested(int page);
    void open_my_profile();

private:
    int current_page_ = 0;
    bool my_profile_set_ = false;
    bool update_available_ = false;
};

}  // namespace zendrift::app

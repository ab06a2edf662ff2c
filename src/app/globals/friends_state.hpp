#pragma once
// The friends ladder and the comparison.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/globals/global.hpp"

class QQmlEngine;
class QJSEngine;

namespace zendrift::app {

class FriendsState : public zendrift::app::Global {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ZENDRIFT_PROPERTY(zendrift::app::LoadState::Value, ladder_state)
    ZENDRIFT_PROPERTY(zendrift::app::UiErrorCode::Value, ladder_error)
    ZENDRIFT_MODEL_PROPERTY(ladder_rows)
    ZENDRIFT_PROPERTY(zendrift::app::UiErrorCode::Value, refresh_error)
    ZENDRIFT_PROPERTY(bool, has_my_profile)
    ZENDRIFT_PROPERTY(int, sort_key)
    ZENDRIFT_PROPERTY(int, ticked_count)
    ZENDRIFT_PROPERTY(int, min_compare)
    ZENDRIFT_PROPERTY(int, max_compare)
    ZENDRIFT_PROPERTY(bool, comparing)
    ZENDRIFT_PROPERTY(zendrift::app::LoadState::Value, comparison_state)
    ZENDRIFT_PROPERTY(zendrift::app::UiErrorCode::Value, comparison_error)
    ZENDRIFT_MODEL_PROPERTY(comparison_rows)

public:
    // Not default-constructible: QML must take the instance from create().
    explicit FriendsState(QObject* parent);

    // The instance owned by the engine's window.
    static FriendsState* create(QQmlEngine* qml, QJSEngine* js);

Q_SIGNALS:
    // Callbacks, raised by the interface.
    void sort_by(int key);
    void retry_refresh();
    void compare_with(const QString& account);
    void compare_ticked();
    void back_to_ladder();
    void open_profile(const QString& account);
    void remove_favourite(const QString& account);
};

}  // namespace zendrift::app

#pragma once
// The match detail shown over the history.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/globals/global.hpp"

class QQmlEngine;
class QJSEngine;

namespace zendrift::app {

class MatchDetailState : public zendrift::app::Global {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ZENDRIFT_PROPERTY(bool, detail_open)
    ZENDRIFT_PROPERTY(zendrift::app::LoadState::Value, match_state)
    ZENDRIFT_PROPERTY(zendrift::app::UiErrorCode::Value, match_error)
    ZENDRIFT_PROPERTY(QString, match_id_text)
    ZENDRIFT_PROPERTY(zendrift::app::RelativeTime, started_ago)
    ZENDRIFT_PROPERTY(QString, duration_text)
    ZENDRIFT_PROPERTY(int, queue_kind)
    ZENDRIFT_MODEL_PROPERTY(teams)

public:
    // Not default-constructible: QML must take the instance from create().
    explicit MatchDetailState(QObject* parent);

    // The instance owned by the engine's window.
    static MatchDetailState* create(QQmlEngine* qml, QJSEngine* js);

Q_SIGNALS:
    // Callbacks, raised by the interface.
    void back_to_history();
    void retry_match();
    void open_player(const QString& account);
};

}  // namespace zendrift::app

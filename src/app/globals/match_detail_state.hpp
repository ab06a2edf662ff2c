#pragma once
// The match detail shown over the history.
#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app/globals/global.hpp"

class QQmlEngine;
class QJSEngine;

namespace zendrift::app {

class MatchDetailState : public Global {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool detail_open READ detail_open NOTIFY detail_open_changed)
    Q_PROPERTY(int match_state READ match_state NOTIFY match_state_changed)
    Q_PROPERTY(int match_error READ match_error NOTIFY match_error_changed)
    Q_PROPERTY(QString match_id_text READ match_id_text NOTIFY match_id_text_changed)
    Q_PROPERTY(QVariantMap started_ago READ started_ago NOTIFY started_ago_changed)
    Q_PROPERTY(QString duration_text READ duration_text NOTIFY duration_text_changed)
    Q_PROPERTY(int queue_kind READ queue_kind NOTIFY queue_kind_changed)
    Q_PROPERTY(QAbstractItemModel* teams READ teams NOTIFY teams_changed)

public:
    // Not default-constructible: QML must take the instance from create().
    explicit MatchDetailState(QObject* parent);

    // The instance owned by the engine's window.
    static MatchDetailState* create(QQmlEngine* qml, QJSEngine* js);

    bool detail_open() const { return detail_open_; }
    void set_detail_open(bool value);
    int match_state() const { return match_state_; }
    void set_match_state(int value);
    int match_error() const { return match_error_; }
    void set_match_error(int value);
    QString match_id_text() const { return match_id_text_; }
    void set_match_id_text(const QString& value);
    QVariantMap started_ago() const { return started_ago_; }
    void set_started_ago(const QVariantMap& value);
    QString duration_text() const { return duration_text_; }
    void set_duration_text(const QString& value);
    int queue_kind() const { return queue_kind_; }
    void set_queue_kind(int value);
    QAbstractItemModel* teams() const { return teams_; }
    void set_teams(std::unique_ptr<QAbstractItemModel> model);

Q_SIGNALS:
    void detail_open_changed();
    void match_state_changed();
    void match_error_changed();
    void match_id_text_changed();
    void started_ago_changed();
    void duration_text_changed();
    void queue_kind_changed();
    void teams_changed();

    // Callbacks, raised by the interface.
    void back_to_history();
    void retry_match();
    void open_player(const QString& account);

private:
    bool detail_open_ = false;
    int match_state_ = 0;
    int match_error_ = 0;
    QString match_id_text_;
    QVariantMap started_ago_;
    QString duration_text_;
    int queue_kind_ = 0;
    QAbstractItemModel* teams_ = nullptr;
};

}  // namespace zendrift::app

#include "app/globals/match_detail_state.hpp"

#include "app/globals/globals_holder.hpp"
#include "app/globals/rows_model.hpp"

namespace zendrift::app {

MatchDetailState::MatchDetailState(QObject* parent) : Global(parent),
      teams_(RowsModel::empty(this)) {}

MatchDetailState* MatchDetailState::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).match_detail_state();
}

void MatchDetailState::set_detail_open(bool value) {
    if (assign(detail_open_, value)) Q_EMIT detail_open_changed();
}

void MatchDetailState::set_match_state(int value) {
    if (assign(match_state_, value)) Q_EMIT match_state_changed();
}

void MatchDetailState::set_match_error(int value) {
    if (assign(match_error_, value)) Q_EMIT match_error_changed();
}

void MatchDetailState::set_match_id_text(const QString& value) {
    if (assign(match_id_text_, value)) Q_EMIT match_id_text_changed();
}

void MatchDetailState::set_started_ago(const QVariantMap& value) {
    if (assign(started_ago_, value)) Q_EMIT started_ago_changed();
}

void MatchDetailState::set_duration_text(const QString& value) {
    if (assign(duration_text_, value)) Q_EMIT duration_text_changed();
}

void MatchDetailState::set_queue_kind(int value) {
    if (assign(queue_kind_, value)) Q_EMIT queue_kind_changed();
}

void MatchDetailState::set_teams(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(teams_, std::move(model));
    Q_EMIT teams_changed();
}

}  // namespace zendrift::app

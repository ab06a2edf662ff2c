#include "app/globals/player_state.hpp"

#include "app/globals/globals_holder.hpp"
#include "app/globals/rows_model.hpp"

namespace zendrift::app {

PlayerState::PlayerState(QObject* parent) : Global(parent),
      recent_form_(RowsModel::empty(this)),
      activity_months_(RowsModel::empty(this)),
      hero_stats_rows_(RowsModel::empty(this)),
      history_rows_(RowsModel::empty(this)),
      search_results_(RowsModel::empty(this)),
      player_hero_items_(RowsModel::empty(this)),
      player_hero_builds_(RowsModel::empty(this)),
      player_hero_ladder_(RowsModel::empty(this)) {}

PlayerState* PlayerState::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).player_state();
}

void PlayerState::set_view_state(int value) {
    if (assign(view_state_, value)) Q_EMIT view_state_changed();
}

void PlayerState::set_error_kind(int value) {
    if (assign(error_kind_, value)) Q_EMIT error_kind_changed();
}

void PlayerState::set_stale_error(int value) {
    if (assign(stale_error_, value)) Q_EMIT stale_error_changed();
}

void PlayerState::set_refreshing(bool value) {
    if (assign(refreshing_, value)) Q_EMIT refreshing_changed();
}

void PlayerState::set_current_profile(const QVariantMap& value) {
    if (assign(current_profile_, value)) Q_EMIT current_profile_changed();
}

void PlayerState::set_matches_text(const QString& value) {
    if (assign(matches_text_, value)) Q_EMIT matches_text_changed();
}

void PlayerState::set_wins_text(const QString& value) {
    if (assign(wins_text_, value)) Q_EMIT wins_text_changed();
}

void PlayerState::set_losses_text(const QString& value) {
    if (assign(losses_text_, value)) Q_EMIT losses_text_changed();
}

void PlayerState::set_win_rate_text(const QString& value) {
    if (assign(win_rate_text_, value)) Q_EMIT win_rate_text_changed();
}

void PlayerState::set_kda_text(const QString& value) {
    if (assign(kda_text_, value)) Q_EMIT kda_text_changed();
}

void PlayerState::set_average_kda_text(const QString& value) {
    if (assign(average_kda_text_, value)) Q_EMIT average_kda_text_changed();
}

void PlayerState::set_heroes_played_text(const QString& value) {
    if (assign(heroes_played_text_, value)) Q_EMIT heroes_played_text_changed();
}

void PlayerState::set_win_rate(double value) {
    if (assign(win_rate_, value)) Q_EMIT win_rate_changed();
}

void PlayerState::set_recent_form(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(recent_form_, std::move(model));
    Q_EMIT recent_form_changed();
}

void PlayerState::set_activity_months(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(activity_months_, std::move(model));
    Q_EMIT activity_months_changed();
}

void PlayerState::set_hero_stats_rows(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(hero_stats_rows_, std::move(model));
    Q_EMIT hero_stats_rows_changed();
}

void PlayerState::set_hero_stats_sort_column(int value) {
    if (assign(hero_stats_sort_column_, value)) Q_EMIT hero_stats_sort_column_changed();
}

void PlayerState::set_hero_stats_descending(bool value) {
    if (assign(hero_stats_descending_, value)) Q_EMIT hero_stats_descending_changed();
}

void PlayerState::set_history_result_filter(int value) {
    if (assign(history_result_filter_, value)) Q_EMIT history_result_filter_changed();
}

void PlayerState::set_history_queue_filter(int value) {
    if (assign(history_queue_filter_, value)) Q_EMIT history_queue_filter_changed();
}

void PlayerState::set_history_hero_filter(const QString& value) {
    if (assign(history_hero_filter_, value)) Q_EMIT history_hero_filter_changed();
}

void PlayerState::set_history_rows(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(history_rows_, std::move(model));
    Q_EMIT history_rows_changed();
}

void PlayerState::set_history_shown_count(int value) {
    if (assign(history_shown_count_, value)) Q_EMIT history_shown_count_changed();
}

void PlayerState::set_history_shown_count_text(const QString& value) {
    if (assign(history_shown_count_text_, value)) Q_EMIT history_shown_count_text_changed();
}

void PlayerState::set_history_total_count_text(const QString& value) {
    if (assign(history_total_count_text_, value)) Q_EMIT history_total_count_text_changed();
}

void PlayerState::set_search_results(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(search_results_, std::move(model));
    Q_EMIT search_results_changed();
}

void PlayerState::set_search_no_match(bool value) {
    if (assign(search_no_match_, value)) Q_EMIT search_no_match_changed();
}

void PlayerState::set_search_error(int value) {
    if (assign(search_error_, value)) Q_EMIT search_error_changed();
}

void PlayerState::set_player_hero_open(bool value) {
    if (assign(player_hero_open_, value)) Q_EMIT player_hero_open_changed();
}

void PlayerState::set_player_hero(const QVariantMap& value) {
    if (assign(player_hero_, value)) Q_EMIT player_hero_changed();
}

void PlayerState::set_player_hero_state(int value) {
    if (assign(player_hero_state_, value)) Q_EMIT player_hero_state_changed();
}

void PlayerState::set_player_hero_error(int value) {
    if (assign(player_hero_error_, value)) Q_EMIT player_hero_error_changed();
}

void PlayerState::set_player_hero_items(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(player_hero_items_, std::move(model));
    Q_EMIT player_hero_items_changed();
}

void PlayerState::set_player_hero_builds(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(player_hero_builds_, std::move(model));
    Q_EMIT player_hero_builds_changed();
}

void PlayerState::set_player_hero_ladder(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(player_hero_ladder_, std::move(model));
    Q_EMIT player_hero_ladder_changed();
}

void PlayerState::set_ladder_min_matches(int value) {
    if (assign(ladder_min_matches_, value)) Q_EMIT ladder_min_matches_changed();
}

}  // namespace zendrift::app

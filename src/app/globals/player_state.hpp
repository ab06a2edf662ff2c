#pragma once
// The search, the profile, its per-hero table, the player-hero page and the history.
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

class PlayerState : public Global {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int view_state READ view_state NOTIFY view_state_changed)
    Q_PROPERTY(int error_kind READ error_kind NOTIFY error_kind_changed)
    Q_PROPERTY(int stale_error READ stale_error NOTIFY stale_error_changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshing_changed)
    Q_PROPERTY(QVariantMap current_profile READ current_profile NOTIFY current_profile_changed)
    Q_PROPERTY(QString matches_text READ matches_text NOTIFY matches_text_changed)
    Q_PROPERTY(QString wins_text READ wins_text NOTIFY wins_text_changed)
    Q_PROPERTY(QString losses_text READ losses_text NOTIFY losses_text_changed)
    Q_PROPERTY(QString win_rate_text READ win_rate_text NOTIFY win_rate_text_changed)
    Q_PROPERTY(QString kda_text READ kda_text NOTIFY kda_text_changed)
    Q_PROPERTY(QString average_kda_text READ average_kda_text NOTIFY average_kda_text_changed)
    Q_PROPERTY(QString heroes_played_text READ heroes_played_text NOTIFY heroes_played_text_changed)
    Q_PROPERTY(double win_rate READ win_rate NOTIFY win_rate_changed)
    Q_PROPERTY(QAbstractItemModel* recent_form READ recent_form NOTIFY recent_form_changed)
    Q_PROPERTY(QAbstractItemModel* activity_months READ activity_months NOTIFY activity_months_changed)
    Q_PROPERTY(QAbstractItemModel* hero_stats_rows READ hero_stats_rows NOTIFY hero_stats_rows_changed)
    Q_PROPERTY(int hero_stats_sort_column READ hero_stats_sort_column NOTIFY hero_stats_sort_column_changed)
    Q_PROPERTY(bool hero_stats_descending READ hero_stats_descending NOTIFY hero_stats_descending_changed)
    Q_PROPERTY(int history_result_filter READ history_result_filter WRITE set_history_result_filter NOTIFY history_result_filter_changed)
    Q_PROPERTY(int history_queue_filter READ history_queue_filter WRITE set_history_queue_filter NOTIFY history_queue_filter_changed)
    Q_PROPERTY(QString history_hero_filter READ history_hero_filter WRITE set_history_hero_filter NOTIFY history_hero_filter_changed)
    Q_PROPERTY(QAbstractItemModel* history_rows READ history_rows NOTIFY history_rows_changed)
    Q_PROPERTY(int history_shown_count READ history_shown_count NOTIFY history_shown_count_changed)
    Q_PROPERTY(QString history_shown_count_text READ history_shown_count_text NOTIFY history_shown_count_text_changed)
    Q_PROPERTY(QString history_total_count_text READ history_total_count_text NOTIFY history_total_count_text_changed)
    Q_PROPERTY(QAbstractItemModel* search_results READ search_results NOTIFY search_results_changed)
    Q_PROPERTY(bool search_no_match READ search_no_match NOTIFY search_no_match_changed)
    Q_PROPERTY(int search_error READ search_error NOTIFY search_error_changed)
    Q_PROPERTY(bool player_hero_open READ player_hero_open NOTIFY player_hero_open_changed)
    Q_PROPERTY(QVariantMap player_hero READ player_hero NOTIFY player_hero_changed)
    Q_PROPERTY(int player_hero_state READ player_hero_state NOTIFY player_hero_state_changed)
    Q_PROPERTY(int player_hero_error READ player_hero_error NOTIFY player_hero_error_changed)
    Q_PROPERTY(QAbstractItemModel* player_hero_items READ player_hero_items NOTIFY player_hero_items_changed)
    Q_PROPERTY(QAbstractItemModel* player_hero_builds READ player_hero_builds NOTIFY player_hero_builds_changed)
    Q_PROPERTY(QAbstractItemModel* player_hero_ladder READ player_hero_ladder NOTIFY player_hero_ladder_changed)
    Q_PROPERTY(int ladder_min_matches READ ladder_min_matches NOTIFY ladder_min_matches_changed)

public:
    // Not default-constructible: QML must take the instance from create().
    explicit PlayerState(QObject* parent);

    // The instance owned by the engine's window.
    static PlayerState* create(QQmlEngine* qml, QJSEngine* js);

    int view_state() const { return view_state_; }
    void set_view_state(int value);
    int error_kind() const { return error_kind_; }
    void set_error_kind(int value);
    int stale_error() const { return stale_error_; }
    void set_stale_error(int value);
    bool refreshing() const { return refreshing_; }
    void set_refreshing(bool value);
    QVariantMap current_profile() const { return current_profile_; }
    void set_current_profile(const QVariantMap& value);
    QString matches_text() const { return matches_text_; }
    void set_matches_text(const QString& value);
    QString wins_text() const { return wins_text_; }
    void set_wins_text(const QString& value);
    QString losses_text() const { return losses_text_; }
    void set_losses_text(const QString& value);
    QString win_rate_text() const { return win_rate_text_; }
    void set_win_rate_text(const QString& value);
    QString kda_text() const { return kda_text_; }
    void set_kda_text(const QString& value);
    QString average_kda_text() const { return average_kda_text_; }
    void set_average_kda_text(const QString& value);
    QString heroes_played_text() const { return heroes_played_text_; }
    void set_heroes_played_text(const QString& value);
    double win_rate() const { return win_rate_; }
    void set_win_rate(double value);
    QAbstractItemModel* recent_form() const { return recent_form_; }
    void set_recent_form(std::unique_ptr<QAbstractItemModel> model);
    QAbstractItemModel* activity_months() const { return activity_months_; }
    void set_activity_months(std::unique_ptr<QAbstractItemModel> model);
    QAbstractItemModel* hero_stats_rows() const { return hero_stats_rows_; }
    void set_hero_stats_rows(std::unique_ptr<QAbstractItemModel> model);
    int hero_stats_sort_column() const { return hero_stats_sort_column_; }
    void set_hero_stats_sort_column(int value);
    bool hero_stats_descending() const { return hero_stats_descending_; }
    void set_hero_stats_descending(bool value);
    int history_result_filter() const { return history_result_filter_; }
    void set_history_result_filter(int value);
    int history_queue_filter() const { return history_queue_filter_; }
    void set_history_queue_filter(int value);
    QString history_hero_filter() const { return history_hero_filter_; }
    void set_history_hero_filter(const QString& value);
    QAbstractItemModel* history_rows() const { return history_rows_; }
    void set_history_rows(std::unique_ptr<QAbstractItemModel> model);
    int history_shown_count() const { return history_shown_count_; }
    void set_history_shown_count(int value);
    QString history_shown_count_text() const { return history_shown_count_text_; }
    void set_history_shown_count_text(const QString& value);
    QString history_total_count_text() const { return history_total_count_text_; }
    void set_history_total_count_text(const QString& value);
    QAbstractItemModel* search_results() const { return search_results_; }
    void set_search_results(std::unique_ptr<QAbstractItemModel> model);
    bool search_no_match() const { return search_no_match_; }
    void set_search_no_match(bool value);
    int search_error() const { return search_error_; }
    void set_search_error(int value);
    bool player_hero_open() const { return player_hero_open_; }
    void set_player_hero_open(bool value);
    QVariantMap player_hero() const { return player_hero_; }
    void set_player_hero(const QVariantMap& value);
    int player_hero_state() const { return player_hero_state_; }
    void set_player_hero_state(int value);
    int player_hero_error() const { return player_hero_error_; }
    void set_player_hero_error(int value);
    QAbstractItemModel* player_hero_items() const { return player_hero_items_; }
    void set_player_hero_items(std::unique_ptr<QAbstractItemModel> model);
    QAbstractItemModel* player_hero_builds() const { return player_hero_builds_; }
    void set_player_hero_builds(std::unique_ptr<QAbstractItemModel> model);
    QAbstractItemModel* player_hero_ladder() const { return player_hero_ladder_; }
    void set_player_hero_ladder(std::unique_ptr<QAbstractItemModel> model);
    int ladder_min_matches() const { return ladder_min_matches_; }
    void set_ladder_min_matches(int value);

Q_SIGNALS:
    void view_state_changed();
    void error_kind_changed();
    void stale_error_changed();
    void refreshing_changed();
    void current_profile_changed();
    void matches_text_changed();
    void wins_text_changed();
    void losses_text_changed();
    void win_rate_text_changed();
    void kda_text_changed();
    void average_kda_text_changed();
    void heroes_played_text_changed();
    void win_rate_changed();
    void recent_form_changed();
    void activity_months_changed();
    void hero_stats_rows_changed();
    void hero_stats_sort_column_changed();
    void hero_stats_descending_changed();
    void history_result_filter_changed();
    void history_queue_filter_changed();
    void history_hero_filter_changed();
    void history_rows_changed();
    void history_shown_count_changed();
    void history_shown_count_text_changed();
    void history_total_count_text_changed();
    void search_results_changed();
    void search_no_match_changed();
    void search_error_changed();
    void player_hero_open_changed();
    void player_hero_changed();
    void player_hero_state_changed();
    void player_hero_error_changed();
    void player_hero_items_changed();
    void player_hero_builds_changed();
    void player_hero_ladder_changed();
    void ladder_min_matches_changed();

    // Callbacks, raised by the interface.
    void search_edited(const QString& text);
    void search_submitted(const QString& text);
    void open_player(const QString& account);
    void refresh_player();
    void retry_player();
    void sort_hero_stats(int column);
    void history_filters_changed();
    void open_match(const QString& match);
    void open_player_hero(const QString& hero);
    void back_to_profile();
    void retry_player_hero();
    void toggle_favourite();
    void set_as_me();

private:
    int view_state_ = 0;
    int error_kind_ = 0;
    int stale_error_ = 0;
    bool refreshing_ = false;
    QVariantMap current_profile_;
    QString matches_text_;
    QString wins_text_;
    QString losses_text_;
    QString win_rate_text_;
    QString kda_text_;
    QString average_kda_text_;
    QString heroes_played_text_;
    double win_rate_ = 0.0;
    QAbstractItemModel* recent_form_ = nullptr;
    QAbstractItemModel* activity_months_ = nullptr;
    QAbstractItemModel* hero_stats_rows_ = nullptr;
    int hero_stats_sort_column_ = 0;
    bool hero_stats_descending_ = false;
    int history_result_filter_ = 0;
    int history_queue_filter_ = 0;
    QString history_hero_filter_;
    QAbstractItemModel* history_rows_ = nullptr;
    int history_shown_count_ = 0;
    QString history_shown_count_text_;
    QString history_total_count_text_;
    QAbstractItemModel* search_results_ = nullptr;
    bool search_no_match_ = false;
    int search_error_ = 0;
    bool player_hero_open_ = false;
    QVariantMap player_hero_;
    int player_hero_state_ = 0;
    int player_hero_error_ = 0;
    QAbstractItemModel* player_hero_items_ = nullptr;
    QAbstractItemModel* player_hero_builds_ = nullptr;
    QAbstractItemModel* player_hero_ladder_ = nullptr;
    int ladder_min_matches_ = 0;
};

}  // namespace zendrift::app

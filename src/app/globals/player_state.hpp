/*
 * Holds what the player pages show as properties for QML to bind to, and takes the user's actions
 * back as signals. The class has no handlers of its own, so a signal does nothing until other code
 * connects to it. The search and the player-hero page have error fields apart from error_kind, so
 * that each can report a failure by itself.
 */
#pragma once
// The search, the profile, its per-hero table, the player-hero page and the history.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/globals/global.hpp"

class QQmlEngine;
class QJSEngine;

namespace zendrift::app {

class PlayerState : public zendrift::app::Global {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ZENDRIFT_PROPERTY(zendrift::app::LoadState::Value, view_state)
    ZENDRIFT_PROPERTY(zendrift::app::UiErrorCode::Value, error_kind)
    ZENDRIFT_PROPERTY(zendrift::app::UiErrorCode::Value, stale_error)
    ZENDRIFT_PROPERTY(bool, refreshing)
    ZENDRIFT_PROPERTY(zendrift::app::ProfileHeader, current_profile)
    ZENDRIFT_PROPERTY(QString, matches_text)
    ZENDRIFT_PROPERTY(QString, wins_text)
    ZENDRIFT_PROPERTY(QString, losses_text)
    ZENDRIFT_PROPERTY(QString, win_rate_text)
    ZENDRIFT_PROPERTY(QString, kda_text)
    ZENDRIFT_PROPERTY(QString, average_kda_text)
    ZENDRIFT_PROPERTY(QString, heroes_played_text)
    ZENDRIFT_PROPERTY(double, win_rate)
    ZENDRIFT_MODEL_PROPERTY(recent_form)
    ZENDRIFT_MODEL_PROPERTY(activity_months)
    ZENDRIFT_MODEL_PROPERTY(hero_stats_rows)
    ZENDRIFT_PROPERTY(int, hero_stats_sort_column)
    ZENDRIFT_PROPERTY(bool, hero_stats_descending)
    ZENDRIFT_TWO_WAY_PROPERTY(int, history_result_filter)
    ZENDRIFT_TWO_WAY_PROPERTY(int, history_queue_filter)
    ZENDRIFT_TWO_WAY_PROPERTY(QString, history_hero_filter)
    ZENDRIFT_MODEL_PROPERTY(history_rows)
    ZENDRIFT_PROPERTY(int, history_shown_count)
    ZENDRIFT_PROPERTY(QString, history_shown_count_text)
    ZENDRIFT_PROPERTY(QString, history_total_count_text)
    ZENDRIFT_MODEL_PROPERTY(search_results)
    ZENDRIFT_PROPERTY(bool, search_no_match)
    ZENDRIFT_PROPERTY(zendrift::app::UiErrorCode::Value, search_error)
    ZENDRIFT_PROPERTY(bool, player_hero_open)
    ZENDRIFT_PROPERTY(zendrift::app::PlayerHeroSummary, player_hero)
    ZENDRIFT_PROPERTY(zendrift::app::LoadState::Value, player_hero_state)
    ZENDRIFT_PROPERTY(zendrift::app::UiErrorCode::Value, player_hero_error)
    ZENDRIFT_MODEL_PROPERTY(player_hero_items)
    ZENDRIFT_MODEL_PROPERTY(player_hero_builds)
    ZENDRIFT_MODEL_PROPERTY(player_hero_ladder)
    ZENDRIFT_PROPERTY(int, ladder_min_matches)

public:
    // Not default-constructible: QML must take the instance from create().
    explicit PlayerState(QObject* parent);

    // The instance owned by the engine's window.
    static PlayerState* create(QQmlEngine* qml, QJSEngine* js);

Q_SIGNALS:
    // Callbacks, raised by the interface.
    void search_edited(const QString& text);
    void search_submitted(const QString& text);
    // Identifiers travel as text because a QML number is a double: past 2^53 an id such as
    // 9007199254740993 would arrive as 9007199254740992.
    void open_player(const QString& account);
    void refresh_player();
    void retry_player();
    // Carries the column alone; the handler decides the direction, and hero_stats_sort_column and
    // hero_stats_descending tell QML the order in force.
    void sort_hero_stats(int column);
    // Without arguments: a handler reads the three history filter properties, which must be set
    // before this is raised.
    void history_filters_changed();
    void open_match(const QString& match);
    void open_player_hero(const QString& hero);
    void back_to_profile();
    void retry_player_hero();
    // Names neither the player nor the wanted state, so a handler has to know who is shown and
    // flip the present value.
    void toggle_favourite();
    void set_as_me();
};

}  // namespace zendrift::app

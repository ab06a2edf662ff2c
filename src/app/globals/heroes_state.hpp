/*
 * Carries the heroes screens' data between the application and QML. The application writes
 * properties and list models, whose change signals refresh the bindings; the interface answers by
 * raising the callbacks, each holding at most one handler set through Global::install. A callback
 * returns nothing, so its outcome shows only through later property writes.
 */
#pragma once
// The heroes list, the hero page, its matchups and the meta filters.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/globals/global.hpp"

// Forward declarations are enough, as create() takes only pointers.
class QQmlEngine;
class QJSEngine;

namespace zendrift::app {

// Numbers start at 0 and flags at false, except period_index, which starts at 1.
class HeroesState : public zendrift::app::Global {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ZENDRIFT_TWO_WAY_PROPERTY(int, period_index, 1)
    ZENDRIFT_TWO_WAY_PROPERTY(int, rank_bracket_index)
    ZENDRIFT_PROPERTY(QStringList, rank_brackets)
    ZENDRIFT_PROPERTY(zendrift::app::LoadState::Value, hero_list_state)
    ZENDRIFT_PROPERTY(zendrift::app::UiErrorCode::Value, hero_list_error)
    ZENDRIFT_PROPERTY(zendrift::app::UiErrorCode::Value, hero_list_stale_error)
    ZENDRIFT_MODEL_PROPERTY(hero_list_rows)
    ZENDRIFT_PROPERTY(int, hero_sort_column)
    ZENDRIFT_PROPERTY(bool, hero_sort_descending)
    ZENDRIFT_PROPERTY(int, hero_count)
    ZENDRIFT_TWO_WAY_PROPERTY(QString, hero_search_text)
    ZENDRIFT_PROPERTY(int, hero_min_matches)
    ZENDRIFT_PROPERTY(int, hero_ladder_min_matches)
    ZENDRIFT_PROPERTY(zendrift::app::HeroListRow, hero)
    ZENDRIFT_PROPERTY(bool, hero_page_open)
    ZENDRIFT_PROPERTY(zendrift::app::LoadState::Value, hero_page_state)
    ZENDRIFT_PROPERTY(zendrift::app::UiErrorCode::Value, hero_page_error)
    ZENDRIFT_MODEL_PROPERTY(hero_ladder)
    ZENDRIFT_MODEL_PROPERTY(hero_item_tiers)
    ZENDRIFT_MODEL_PROPERTY(hero_builds)
    ZENDRIFT_MODEL_PROPERTY(strong_against_rows)
    ZENDRIFT_MODEL_PROPERTY(weak_against_rows)
    ZENDRIFT_MODEL_PROPERTY(best_with_rows)

public:
    // Not default-constructible: QML must take the instance from create().
    explicit HeroesState(QObject* parent);

    // The instance owned by the engine's window.
    static HeroesState* create(QQmlEngine* qml, QJSEngine* js);

Q_SIGNALS:
    // Callbacks, raised by the interface.
    void meta_filter_changed();
    // Carries the text itself; raising it does not write hero_search_text.
    void hero_search_edited(const QString& text);
    // QML cannot write hero_sort_column or hero_sort_descending, so a new order shows there only
    // once the application sets them.
    void sort_hero_rows(int column);
    void retry_heroes();
    void open_hero(const QString& hero);
    void open_player(const QString& account);
    void back_to_hero_list();
    // Separate from retry_heroes, as the list and the page each have their own load state and
    // error.
    void retry_hero_page();
};

}  // namespace zendrift::app

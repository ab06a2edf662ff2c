#pragma once
// The heroes list, the hero page, its matchups and the meta filters.
#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app/globals/global.hpp"

class QQmlEngine;
class QJSEngine;

namespace zendrift::app {

class HeroesState : public Global {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int period_index READ period_index WRITE set_period_index NOTIFY period_index_changed)
    Q_PROPERTY(int rank_bracket_index READ rank_bracket_index WRITE set_rank_bracket_index NOTIFY rank_bracket_index_changed)
    Q_PROPERTY(QStringList rank_brackets READ rank_brackets NOTIFY rank_brackets_changed)
    Q_PROPERTY(int hero_list_state READ hero_list_state NOTIFY hero_list_state_changed)
    Q_PROPERTY(int hero_list_error READ hero_list_error NOTIFY hero_list_error_changed)
    Q_PROPERTY(int hero_list_stale_error READ hero_list_stale_error NOTIFY hero_list_stale_error_changed)
    Q_PROPERTY(QAbstractItemModel* hero_list_rows READ hero_list_rows NOTIFY hero_list_rows_changed)
    Q_PROPERTY(int hero_sort_column READ hero_sort_column NOTIFY hero_sort_column_changed)
    Q_PROPERTY(bool hero_sort_descending READ hero_sort_descending NOTIFY hero_sort_descending_changed)
    Q_PROPERTY(int hero_count READ hero_count NOTIFY hero_count_changed)
    Q_PROPERTY(QString hero_search_text READ hero_search_text WRITE set_hero_search_text NOTIFY hero_search_text_changed)
    Q_PROPERTY(int hero_min_matches READ hero_min_matches NOTIFY hero_min_matches_changed)
    Q_PROPERTY(int hero_ladder_min_matches READ hero_ladder_min_matches NOTIFY hero_ladder_min_matches_changed)
    Q_PROPERTY(QVariantMap hero READ hero NOTIFY hero_changed)
    Q_PROPERTY(bool hero_page_open READ hero_page_open NOTIFY hero_page_open_changed)
    Q_PROPERTY(int hero_page_state READ hero_page_state NOTIFY hero_page_state_changed)
    Q_PROPERTY(int hero_page_error READ hero_page_error NOTIFY hero_page_error_changed)
    Q_PROPERTY(QAbstractItemModel* hero_ladder READ hero_ladder NOTIFY hero_ladder_changed)
    Q_PROPERTY(QAbstractItemModel* hero_item_tiers READ hero_item_tiers NOTIFY hero_item_tiers_changed)
    Q_PROPERTY(QAbstractItemModel* hero_builds READ hero_builds NOTIFY hero_builds_changed)
    Q_PROPERTY(QAbstractItemModel* strong_against_rows READ strong_against_rows NOTIFY strong_against_rows_changed)
    Q_PROPERTY(QAbstractItemModel* weak_against_rows READ weak_against_rows NOTIFY weak_against_rows_changed)
    Q_PROPERTY(QAbstractItemModel* best_with_rows READ best_with_rows NOTIFY best_with_rows_changed)

public:
    // Not default-constructible: QML must take the instance from create().
    explicit HeroesState(QObject* parent);

    // The instance owned by the engine's window.
    static HeroesState* create(QQmlEngine* qml, QJSEngine* js);

    int period_index() const { return period_index_; }
    void set_period_index(int value);
    int rank_bracket_index() const { return rank_bracket_index_; }
    void set_rank_bracket_index(int value);
    QStringList rank_brackets() const { return rank_brackets_; }
    void set_rank_brackets(const QStringList& value);
    int hero_list_state() const { return hero_list_state_; }
    void set_hero_list_state(int value);
    int hero_list_error() const { return hero_list_error_; }
    void set_hero_list_error(int value);
    int hero_list_stale_error() const { return hero_list_stale_error_; }
    void set_hero_list_stale_error(int value);
    QAbstractItemModel* hero_list_rows() const { return hero_list_rows_; }
    void set_hero_list_rows(std::unique_ptr<QAbstractItemModel> model);
    int hero_sort_column() const { return hero_sort_column_; }
    void set_hero_sort_column(int value);
    bool hero_sort_descending() const { return hero_sort_descending_; }
    void set_hero_sort_descending(bool value);
    int hero_count() const { return hero_count_; }
    void set_hero_count(int value);
    QString hero_search_text() const { return hero_search_text_; }
    void set_hero_search_text(const QString& value);
    int hero_min_matches() const { return hero_min_matches_; }
    void set_hero_min_matches(int value);
    int hero_ladder_min_matches() const { return hero_ladder_min_matches_; }
    void set_hero_ladder_min_matches(int value);
    QVariantMap hero() const { return hero_; }
    void set_hero(const QVariantMap& value);
    bool hero_page_open() const { return hero_page_open_; }
    void set_hero_page_open(bool value);
    int hero_page_state() const { return hero_page_state_; }
    void set_hero_page_state(int value);
    int hero_page_error() const { return hero_page_error_; }
    void set_hero_page_error(int value);
    QAbstractItemModel* hero_ladder() const { return hero_ladder_; }
    void set_hero_ladder(std::unique_ptr<QAbstractItemModel> model);
    QAbstractItemModel* hero_item_tiers() const { return hero_item_tiers_; }
    void set_hero_item_tiers(std::unique_ptr<QAbstractItemModel> model);
    QAbstractItemModel* hero_builds() const { return hero_builds_; }
    void set_hero_builds(std::unique_ptr<QAbstractItemModel> model);
    QAbstractItemModel* strong_against_rows() const { return strong_against_rows_; }
    void set_strong_against_rows(std::unique_ptr<QAbstractItemModel> model);
    QAbstractItemModel* weak_against_rows() const { return weak_against_rows_; }
    void set_weak_against_rows(std::unique_ptr<QAbstractItemModel> model);
    QAbstractItemModel* best_with_rows() const { return best_with_rows_; }
    void set_best_with_rows(std::unique_ptr<QAbstractItemModel> model);

Q_SIGNALS:
    void period_index_changed();
    void rank_bracket_index_changed();
    void rank_brackets_changed();
    void hero_list_state_changed();
    void hero_list_error_changed();
    void hero_list_stale_error_changed();
    void hero_list_rows_changed();
    void hero_sort_column_changed();
    void hero_sort_descending_changed();
    void hero_count_changed();
    void hero_search_text_changed();
    void hero_min_matches_changed();
    void hero_ladder_min_matches_changed();
    void hero_changed();
    void hero_page_open_changed();
    void hero_page_state_changed();
    void hero_page_error_changed();
    void hero_ladder_changed();
    void hero_item_tiers_changed();
    void hero_builds_changed();
    void strong_against_rows_changed();
    void weak_against_rows_changed();
    void best_with_rows_changed();

    // Callbacks, raised by the interface.
    void meta_filter_changed();
    void hero_search_edited(const QString& text);
    void sort_hero_rows(int column);
    void retry_heroes();
    void open_hero(const QString& hero);
    void open_player(const QString& account);
    void back_to_hero_list();
    void retry_hero_page();

private:
    int period_index_ = 1;
    int rank_bracket_index_ = 0;
    QStringList rank_brackets_;
    int hero_list_state_ = 0;
    int hero_list_error_ = 0;
    int hero_list_stale_error_ = 0;
    QAbstractItemModel* hero_list_rows_ = nullptr;
    int hero_sort_column_ = 0;
    bool hero_sort_descending_ = false;
    int hero_count_ = 0;
    QString hero_search_text_;
    int hero_min_matches_ = 0;
    int hero_ladder_min_matches_ = 0;
    QVariantMap hero_;
    bool hero_page_open_ = false;
    int hero_page_state_ = 0;
    int hero_page_error_ = 0;
    QAbstractItemModel* hero_ladder_ = nullptr;
    QAbstractItemModel* hero_item_tiers_ = nullptr;
    QAbstractItemModel* hero_builds_ = nullptr;
    QAbstractItemModel* strong_against_rows_ = nullptr;
    QAbstractItemModel* weak_against_rows_ = nullptr;
    QAbstractItemModel* best_with_rows_ = nullptr;
};

}  // namespace zendrift::app

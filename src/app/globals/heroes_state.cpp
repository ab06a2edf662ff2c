#include "app/globals/heroes_state.hpp"

#include "app/globals/globals_holder.hpp"
#include "app/globals/rows_model.hpp"

namespace zendrift::app {

HeroesState::HeroesState(QObject* parent) : Global(parent),
      hero_list_rows_(RowsModel::empty(this)),
      hero_ladder_(RowsModel::empty(this)),
      hero_item_tiers_(RowsModel::empty(this)),
      hero_builds_(RowsModel::empty(this)),
      strong_against_rows_(RowsModel::empty(this)),
      weak_against_rows_(RowsModel::empty(this)),
      best_with_rows_(RowsModel::empty(this)) {}

HeroesState* HeroesState::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).heroes_state();
}

void HeroesState::set_period_index(int value) {
    if (assign(period_index_, value)) Q_EMIT period_index_changed();
}

void HeroesState::set_rank_bracket_index(int value) {
    if (assign(rank_bracket_index_, value)) Q_EMIT rank_bracket_index_changed();
}

void HeroesState::set_rank_brackets(const QStringList& value) {
    if (assign(rank_brackets_, value)) Q_EMIT rank_brackets_changed();
}

void HeroesState::set_hero_list_state(int value) {
    if (assign(hero_list_state_, value)) Q_EMIT hero_list_state_changed();
}

void HeroesState::set_hero_list_error(int value) {
    if (assign(hero_list_error_, value)) Q_EMIT hero_list_error_changed();
}

void HeroesState::set_hero_list_stale_error(int value) {
    if (assign(hero_list_stale_error_, value)) Q_EMIT hero_list_stale_error_changed();
}

void HeroesState::set_hero_list_rows(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(hero_list_rows_, std::move(model));
    Q_EMIT hero_list_rows_changed();
}

void HeroesState::set_hero_sort_column(int value) {
    if (assign(hero_sort_column_, value)) Q_EMIT hero_sort_column_changed();
}

void HeroesState::set_hero_sort_descending(bool value) {
    if (assign(hero_sort_descending_, value)) Q_EMIT hero_sort_descending_changed();
}

void HeroesState::set_hero_count(int value) {
    if (assign(hero_count_, value)) Q_EMIT hero_count_changed();
}

void HeroesState::set_hero_search_text(const QString& value) {
    if (assign(hero_search_text_, value)) Q_EMIT hero_search_text_changed();
}

void HeroesState::set_hero_min_matches(int value) {
    if (assign(hero_min_matches_, value)) Q_EMIT hero_min_matches_changed();
}

void HeroesState::set_hero_ladder_min_matches(int value) {
    if (assign(hero_ladder_min_matches_, value)) Q_EMIT hero_ladder_min_matches_changed();
}

void HeroesState::set_hero(const QVariantMap& value) {
    if (assign(hero_, value)) Q_EMIT hero_changed();
}

void HeroesState::set_hero_page_open(bool value) {
    if (assign(hero_page_open_, value)) Q_EMIT hero_page_open_changed();
}

void HeroesState::set_hero_page_state(int value) {
    if (assign(hero_page_state_, value)) Q_EMIT hero_page_state_changed();
}

void HeroesState::set_hero_page_error(int value) {
    if (assign(hero_page_error_, value)) Q_EMIT hero_page_error_changed();
}

void HeroesState::set_hero_ladder(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(hero_ladder_, std::move(model));
    Q_EMIT hero_ladder_changed();
}

void HeroesState::set_hero_item_tiers(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(hero_item_tiers_, std::move(model));
    Q_EMIT hero_item_tiers_changed();
}

void HeroesState::set_hero_builds(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(hero_builds_, std::move(model));
    Q_EMIT hero_builds_changed();
}

void HeroesState::set_strong_against_rows(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(strong_against_rows_, std::move(model));
    Q_EMIT strong_against_rows_changed();
}

void HeroesState::set_weak_against_rows(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(weak_against_rows_, std::move(model));
    Q_EMIT weak_against_rows_changed();
}

void HeroesState::set_best_with_rows(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(best_with_rows_, std::move(model));
    Q_EMIT best_with_rows_changed();
}

}  // namespace zendrift::app

#include "app/globals/friends_state.hpp"

#include "app/globals/globals_holder.hpp"
#include "app/globals/rows_model.hpp"

namespace zendrift::app {

FriendsState::FriendsState(QObject* parent) : Global(parent),
      ladder_rows_(RowsModel::empty(this)),
      comparison_rows_(RowsModel::empty(this)) {}

FriendsState* FriendsState::create(QQmlEngine* qml, QJSEngine* js) {
    return GlobalsHolder::for_qml(qml, js).friends_state();
}

void FriendsState::set_ladder_state(int value) {
    if (assign(ladder_state_, value)) Q_EMIT ladder_state_changed();
}

void FriendsState::set_ladder_error(int value) {
    if (assign(ladder_error_, value)) Q_EMIT ladder_error_changed();
}

void FriendsState::set_ladder_rows(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(ladder_rows_, std::move(model));
    Q_EMIT ladder_rows_changed();
}

void FriendsState::set_refresh_error(int value) {
    if (assign(refresh_error_, value)) Q_EMIT refresh_error_changed();
}

void FriendsState::set_has_my_profile(bool value) {
    if (assign(has_my_profile_, value)) Q_EMIT has_my_profile_changed();
}

void FriendsState::set_sort_key(int value) {
    if (assign(sort_key_, value)) Q_EMIT sort_key_changed();
}

void FriendsState::set_ticked_count(int value) {
    if (assign(ticked_count_, value)) Q_EMIT ticked_count_changed();
}

void FriendsState::set_min_compare(int value) {
    if (assign(min_compare_, value)) Q_EMIT min_compare_changed();
}

void FriendsState::set_max_compare(int value) {
    if (assign(max_compare_, value)) Q_EMIT max_compare_changed();
}

void FriendsState::set_comparing(bool value) {
    if (assign(comparing_, value)) Q_EMIT comparing_changed();
}

void FriendsState::set_comparison_state(int value) {
    if (assign(comparison_state_, value)) Q_EMIT comparison_state_changed();
}

void FriendsState::set_comparison_error(int value) {
    if (assign(comparison_error_, value)) Q_EMIT comparison_error_changed();
}

void FriendsState::set_comparison_rows(std::unique_ptr<QAbstractItemModel> model) {
    replace_model(comparison_rows_, std::move(model));
    Q_EMIT comparison_rows_changed();
}

}  // namespace zendrift::app

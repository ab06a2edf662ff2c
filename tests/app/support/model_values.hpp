#pragma once
// Reading the globals' list models the way QML does: by role name.

#include <QAbstractItemModel>
#include <QObject>
#include <QVariant>

namespace zendrift::testing_support {

// The value of `role` in `row`; invalid when the model has no such role.
inline QVariant model_value(const QAbstractItemModel* model, int row, const char* role) {
    const int key = model->roleNames().key(role, -1);
    if (key < 0) return {};
    return model->data(model->index(row, 0), key);
}

// The list model that `role` of `row` holds (a team's players, a player's items).
inline QAbstractItemModel* nested_model(const QAbstractItemModel* model, int row, const char* role) {
    return qobject_cast<QAbstractItemModel*>(model_value(model, row, role).value<QObject*>());
}

}  // namespace zendrift::testing_support

#include "app/globals/rows_model.hpp"

#include <utility>

namespace zendrift::app {

RowsModel::RowsModel(QList<QByteArray> role_names, std::vector<Row> rows, QObject* parent)
    : QAbstractListModel(parent), rows_(std::move(rows)) {
    for (qsizetype i = 0; i < role_names.size(); ++i) {
        roles_.insert(Qt::UserRole + 1 + static_cast<int>(i), role_names[i]);
    }
    const auto width = static_cast<std::size_t>(role_names.size());
    for (auto& row : rows_) row.resize(width);
}

RowsModel* RowsModel::empty(QObject* parent) { return new RowsModel({}, {}, parent); }

int RowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const int column = role - Qt::UserRole - 1;
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return {};
    return row[static_cast<std::size_t>(column)];
}

QHash<int, QByteArray> RowsModel::roleNames() const { return roles_; }

}  // namespace zendrift::app

#include "app/globals/rows_model.hpp"

#include <QJSEngine>

#include <algorithm>
#include <utility>

#include "app/globals/kept_row.hpp"

namespace zendrift::app {

RowsModel::RowsModel(QList<QByteArray> role_names, std::vector<Row> rows, QObject* parent)
    : QAbstractListModel(parent), rows_(std::move(rows)), pictures_(std::make_shared<std::vector<PictureHandle>>()) {
    for (qsizetype i = 0; i < role_names.size(); ++i) {
        roles_.insert(Qt::UserRole + 1 + static_cast<int>(i), role_names[i]);
    }
    const auto width = static_cast<std::size_t>(role_names.size());
    for (auto& row : rows_) row.resize(width);
}

RowsModel* RowsModel::empty(QObject* parent) { return new RowsModel({}, {}, parent); }

void RowsModel::keep_pictures(std::vector<PictureHandle> pictures) {
    pictures_ = std::make_shared<const std::vector<PictureHandle>>(std::move(pictures));
}

void RowsModel::keep_children(std::vector<std::shared_ptr<RowsModel>> children) {
    // Without a parent, a model handed to QML through a role would otherwise
    // count as the garbage collector's once a script call returned it.
    for (const std::shared_ptr<RowsModel>& child : children) {
        QJSEngine::setObjectOwnership(child.get(), QJSEngine::CppOwnership);
    }
    children_ = std::move(children);
}

QObject* RowsModel::keep(int row) const {
    std::vector<std::pair<QString, QVariant>> values;
    std::vector<std::shared_ptr<RowsModel>> models;
    if (row >= 0 && row < count()) {
        const Row& cells = rows_[static_cast<std::size_t>(row)];
        for (auto role = roles_.begin(); role != roles_.end(); ++role) {
            const QVariant& value = cells[static_cast<std::size_t>(role.key() - Qt::UserRole - 1)];
            values.emplace_back(QString::fromUtf8(role.value()), value);
            auto* nested = value.value<QObject*>();
            if (nested == nullptr) continue;
            const auto owner = std::find_if(children_.begin(), children_.end(),
                                            [nested](const auto& child) { return child.get() == nested; });
            if (owner != children_.end()) models.push_back(*owner);
        }
    }
    auto* kept = new KeptRow(std::move(values), std::move(models), pictures_);
    QJSEngine::setObjectOwnership(kept, QJSEngine::JavaScriptOwnership);
    return kept;
}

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

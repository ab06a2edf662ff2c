#pragma once
// A read-only list of rows with named roles: the form every list model of the
// interface globals takes. Built whole by the application and never edited;
// row_roles.hpp builds one from typed rows.
//
// A screen that must go on showing a row after the model is replaced keeps
// it (a build shown by the build overlay while a fresh copy of the builds
// arrives):
//
//   BuildViewState.open(builds.keep(index))   // in QML

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>

#include <memory>
#include <vector>

#include "app/globals/picture_handle.hpp"

namespace zendrift::app {

class RowsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count CONSTANT)

public:
    using Row = std::vector<QVariant>;

    // Each row holds one value per role, in the order of `role_names`.
    RowsModel(QList<QByteArray> role_names, std::vector<Row> rows, QObject* parent = nullptr);

    // No roles, no rows: the value of every model property before its first write.
    static RowsModel* empty(QObject* parent);

    int count() const { return static_cast<int>(rows_.size()); }

    // The pictures whose addresses the rows hold stay shown while the model
    // lives, or while a row kept from it lives.
    void keep_pictures(std::vector<PictureHandle> pictures);

    // The models of nested lists that the rows hand out. They are shared, not
    // parented: each lives while this model or a row kept from it does.
    void keep_children(std::vector<std::shared_ptr<RowsModel>> children);

    // A copy of one row, as an object whose properties are the roles, that
    // keeps its nested models and pictures alive on its own; the garbage
    // collector frees it once nothing refers to it. A row out of range gives
    // a copy without properties.
    Q_INVOKABLE QObject* keep(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QHash<int, QByteArray> roles_;
    std::vector<Row> rows_;
    std::shared_ptr<const std::vector<PictureHandle>> pictures_;
    std::vector<std::shared_ptr<RowsModel>> children_;
};

}  // namespace zendrift::app

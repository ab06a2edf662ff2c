#pragma once
// A read-only list of rows with named roles: the form every list model of the
// interface globals takes. Built whole by the application and never edited;
// row_roles.hpp builds one from typed rows.

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>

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

    // The pictures whose addresses the rows hold stay shown while the model lives.
    void keep_pictures(std::vector<PictureHandle> pictures) { pictures_ = std::move(pictures); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QHash<int, QByteArray> roles_;
    std::vector<Row> rows_;
    std::vector<PictureHandle> pictures_;
};

}  // namespace zendrift::app

#pragma once
// A read-only list of rows with named roles: the form every list model of the
// interface globals takes. Built whole by the application; row_roles.hpp
// builds one from typed rows.
//
// Rows that a key role tells apart (a match id, an account) take a fresh
// copy of their list in place, so that the views showing them keep their
// place and their delegates:
//
//   shown.update(*fresh)   // removals, moves, insertions, changed rows only
//
// A screen that must go on showing a row after the model changes keeps it
// (a build shown by the build overlay while a fresh copy of the builds
// arrives); the copy does not follow later changes of the row:
//
//   BuildViewState.open(builds.keep(index))   // in QML

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

#include "app/globals/picture_handle.hpp"

namespace zendrift::app {

class RowsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY count_changed)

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

    // The role whose value tells one row from the others across copies of
    // the list; false, and the rows stay unkeyed, when no role has the name.
    bool key_by(const QByteArray& role);
    bool keyed() const { return key_column_.has_value(); }

    // Takes the rows of `fresh`, a copy of this list with the same roles and
    // key, as changes: gone rows are removed, moved ones moved, new ones
    // inserted and rows whose values differ report only those roles. A
    // nested model equal in content to the one shown stays the one shown.
    // When the copies share fewer than half of their rows the model resets
    // instead. `fresh` is spent: only to be destroyed. False, and nothing
    // changes, when the roles or keys differ or a side has no key: the
    // caller replaces the model then.
    bool update(RowsModel& fresh);

    // A copy of one row, as an object whose properties are the roles, that
    // keeps its nested models and pictures alive on its own; the garbage
    // collector frees it once nothing refers to it. A row out of range gives
    // a copy without properties.
    Q_INVOKABLE QObject* keep(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void count_changed();

private:
    // Row keys made unique: a repeated key counts its occurrences.
    std::vector<QString> row_keys() const;
    void reset_to(RowsModel& fresh);
    // The rows of `fresh` in place of this model's, row by row, once both list the same keys in the same order.
    void change_rows(RowsModel& fresh);
    // The nested models that the rows now refer to, out of this model's and `fresh`'s.
    void adopt_children(RowsModel& fresh);
    // What the rows held until now, let go once the views have read the changes.
    void release_later(std::shared_ptr<const std::vector<PictureHandle>> pictures,
                       std::vector<std::shared_ptr<RowsModel>> children);

    QHash<int, QByteArray> roles_;
    std::vector<Row> rows_;
    std::optional<std::size_t> key_column_;
    std::shared_ptr<const std::vector<PictureHandle>> pictures_;
    std::vector<std::shared_ptr<RowsModel>> children_;
};

}  // namespace zendrift::app

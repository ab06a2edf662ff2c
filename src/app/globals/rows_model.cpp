/*
 * Serves rows of variant cells to QML and folds a fresh copy of the list into the one on screen,
 * so that views can keep their delegates. A merge pairs rows by key, then removes, moves, inserts
 * and finally compares cells; each step counts on the order left by the one before. Nested models
 * and picture handles that fall out of use are held until a queued call has run.
 */
#include "app/globals/rows_model.hpp"

#include <QJSEngine>
#include <QMetaObject>
#include <QMetaType>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/globals/kept_row.hpp"

namespace zendrift::app {

namespace {

// Declared ahead because the two comparisons call each other: a cell may hold a nested model,
// whose cells are compared in turn.
bool same_content(const QAbstractItemModel& left, const QAbstractItemModel& right);

// Decides whether a cell needs a dataChanged. NaN equals NaN here, since with plain == a NaN cell
// would count as changed on every update.
bool same_cell(const QVariant& left, const QVariant& right) {
    const auto is_number = [](const QVariant& value) {
        return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
    };
    if (is_number(left) && is_number(right)) {
        const double a = left.toDouble();
        const double b = right.toDouble();
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    if (left.metaType() != right.metaType()) return false;
    // A fresh list brings newly built nested models, so their pointers differ even when nothing
    // changed; equal contents let the row keep the model its delegate already shows.
    if (left.typeId() == QMetaType::QObjectStar) {
        auto* a = qobject_cast<QAbstractItemModel*>(left.value<QObject*>());
        auto* b = qobject_cast<QAbstractItemModel*>(right.value<QObject*>());
        if (left.value<QObject*>() == right.value<QObject*>()) return true;
        return a != nullptr && b != nullptr && same_content(*a, *b);
    }
    return left == right;
}

bool same_content(const QAbstractItemModel& left, const QAbstractItemModel& right) {
    const QHash<int, QByteArray> roles = left.roleNames();
    if (roles != right.roleNames() || left.rowCount() != right.rowCount()) return false;
    for (int row = 0; row < left.rowCount(); ++row) {
        const QModelIndex a = left.index(row, 0);
        const QModelIndex b = right.index(row, 0);
        for (auto role = roles.begin(); role != roles.end(); ++role) {
            if (!same_cell(left.data(a, role.key()), right.data(b, role.key()))) return false;
        }
    }
    return true;
}

// Positions in `values` (distinct) of one longest increasing run, in order:
// the rows that keep their place while the others move around them.
std::vector<std::size_t> longest_increasing(const std::vector<std::size_t>& values) {
    // Traced for {2, 0, 1}: 0 replaces 2 as the tail of length one and 1 extends it, so the run is
    // positions {1, 2}, the values 0 and 1.
    std::vector<std::size_t> tails;  // positions of the smallest tail of each run length
    std::vector<std::size_t> before(values.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), values[i],
                                         [&values](std::size_t tail, std::size_t value) { return values[tail] < value; });
        if (at != tails.begin()) before[i] = *(at - 1);
        if (at == tails.end()) {
            tails.push_back(i);
        } else {
            *at = i;
        }
    }
    std::vector<std::size_t> run;
    for (std::size_t i = tails.empty() ? values.size() : tails.back(); i < values.size(); i = before[i]) run.push_back(i);
    std::reverse(run.begin(), run.end());
    return run;
}

// `before` is counted ahead of the move, as beginMoveRows counts it: in {A, B, C, D}, moving 0
// before 3 gives {B, C, A, D}, and 3 before 1 gives {A, D, B, C}.
template <class T>
void move_one(std::vector<T>& items, std::size_t from, std::size_t before) {
    const auto first = items.begin();
    if (before > from) {
        std::rotate(first + static_cast<std::ptrdiff_t>(from), first + static_cast<std::ptrdiff_t>(from) + 1,
                    first + static_cast<std::ptrdiff_t>(before));
    } else {
        std::rotate(first + static_cast<std::ptrdiff_t>(before), first + static_cast<std::ptrdiff_t>(from),
                    first + static_cast<std::ptrdiff_t>(from) + 1);
    }
}

}  // namespace

RowsModel::RowsModel(QList<QByteArray> role_names, std::vector<Row> rows, QObject* parent)
    : QAbstractListModel(parent), rows_(std::move(rows)), pictures_(std::make_shared<std::vector<PictureHandle>>()) {
    for (qsizetype i = 0; i < role_names.size(); ++i) {
        roles_.insert(Qt::UserRole + 1 + static_cast<int>(i), role_names[i]);
    }
    // Short rows are filled with invalid variants and long ones cut, so the other methods can
    // index each role's column without a check.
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

// An unknown role returns false and leaves the current key as it was.
bool RowsModel::key_by(const QByteArray& role) {
    const int found = roles_.key(role, -1);
    if (found < 0) return false;
    key_column_ = static_cast<std::size_t>(found - Qt::UserRole - 1);
    return true;
}

// Needs a key column. Repeats are numbered, so that keys are distinct, as update() needs, and the
// nth repeat of a key pairs with the nth in the other list.
std::vector<QString> RowsModel::row_keys() const {
    std::vector<QString> keys;
    keys.reserve(rows_.size());
    QHash<QString, int> seen;
    for (const Row& row : rows_) {
        QString key = row[*key_column_].toString();
        const int earlier = seen[key]++;
        // No key text holds a unit separator, so a counted repeat stays apart from every other key.
        if (earlier > 0) key += QChar(0x1F) + QString::number(earlier);
        keys.push_back(std::move(key));
    }
    return keys;
}

// On false neither model has changed; on true `fresh` is used up, its nested models taken or
// dropped.
bool RowsModel::update(RowsModel& fresh) {
    if (&fresh == this || !keyed() || fresh.key_column_ != key_column_ || fresh.roles_ != roles_) return false;
    const int count_before = count();
    const std::vector<QString> old_keys = row_keys();
    const std::vector<QString> new_keys = fresh.row_keys();
    QHash<QString, std::size_t> new_at;
    for (std::size_t j = 0; j < new_keys.size(); ++j) new_at.insert(new_keys[j], j);
    const QSet<QString> old_set(old_keys.begin(), old_keys.end());
    // With 10 rows on each side, 4 shared keys give 8 < 10 and a reset, while 5 give a merge.
    const auto shared = static_cast<std::size_t>(
        std::count_if(old_keys.begin(), old_keys.end(), [&new_at](const QString& key) { return new_at.contains(key); }));

    // Another list (a filter, another player): nothing to keep a place in.
    if (!old_keys.empty() && !new_keys.empty() && 2 * shared < std::max(old_keys.size(), new_keys.size())) {
        reset_to(fresh);
        if (count() != count_before) Q_EMIT count_changed();
        return true;
    }

    // Each kept row as the position of its key in `fresh`.
    std::vector<std::size_t> order;
    // Example for the steps below: old A B C D and fresh D B E A give {3, 1, 4, 0}, where 4, the
    // size of `fresh`, marks C as gone.
    order.reserve(old_keys.size());
    for (const QString& key : old_keys) order.push_back(new_at.value(key, new_keys.size()));

    // Works from the back so that positions still to be visited don't shift. `order` is cut along
    // with rows_, as one index must serve both.
    for (std::size_t end = order.size(); end > 0;) {
        if (order[end - 1] < new_keys.size()) {
            --end;
            continue;
        }
        std::size_t first = end - 1;
        while (first > 0 && order[first - 1] == new_keys.size()) --first;
        beginRemoveRows({}, static_cast<int>(first), static_cast<int>(end - 1));
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(first), rows_.begin() + static_cast<std::ptrdiff_t>(end));
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(first), order.begin() + static_cast<std::ptrdiff_t>(end));
        endRemoveRows();
        end = first;
    }

    // The rows of one longest run already in order stay; every other one
    // moves to just after the row that precedes it in `fresh`.
    std::vector<bool> placed(new_keys.size(), false);
    for (std::size_t at : longest_increasing(order)) placed[order[at]] = true;
    std::vector<std::size_t> targets = order;
    std::sort(targets.begin(), targets.end());
    // In the example {3, 1, 0} remains and D (0) stays put. B (1) moves behind D, giving {3, 0,
    // 1}, then A (3) behind B, giving {0, 1, 3}.
    for (std::size_t t = 0; t < targets.size(); ++t) {
        const std::size_t wanted = targets[t];
        if (placed[wanted]) continue;
        const auto position_of = [&order](std::size_t key) {
            return static_cast<std::size_t>(std::find(order.begin(), order.end(), key) - order.begin());
        };
        const std::size_t from = position_of(wanted);
        const std::size_t before = t == 0 ? 0 : position_of(targets[t - 1]) + 1;
        // beginMoveRows refuses a move that leaves the row where it is, and endMoveRows must not
        // follow a refused begin.
        if (before != from && before != from + 1) {
            beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, static_cast<int>(before));
            move_one(rows_, from, before);
            move_one(order, from, before);
            endMoveRows();
        }
        placed[wanted] = true;
    }

    // The kept rows now stand in `fresh`'s order: each new run goes where `fresh` has it.
    for (std::size_t j = 0; j < new_keys.size();) {
        if (old_set.contains(new_keys[j])) {
            ++j;
            continue;
        }
        std::size_t end = j + 1;
        while (end < new_keys.size() && !old_set.contains(new_keys[end])) ++end;
        // Everything ahead of j already matches `fresh`, so E goes in at 2. The rows are copied,
        // not moved out, because change_rows() still compares them with `fresh`.
        beginInsertRows({}, static_cast<int>(j), static_cast<int>(end - 1));
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(j), fresh.rows_.begin() + static_cast<std::ptrdiff_t>(j),
                     fresh.rows_.begin() + static_cast<std::ptrdiff_t>(end));
        endInsertRows();
        j = end;
    }

    // Needs both lists equal in length and order. Nested models come after, since only then do the
    // cells tell which ones are still shown.
    change_rows(fresh);
    adopt_children(fresh);
    if (count() != count_before) Q_EMIT count_changed();
    return true;
}

// The old handles and nested models are set aside so that they outlive endResetModel(); cells hold
// only bare pointers and addresses.
void RowsModel::reset_to(RowsModel& fresh) {
    beginResetModel();
    rows_ = std::move(fresh.rows_);
    std::shared_ptr<const std::vector<PictureHandle>> pictures = std::exchange(pictures_, fresh.pictures_);
    std::vector<std::shared_ptr<RowsModel>> children = std::exchange(children_, std::move(fresh.children_));
    endResetModel();
    release_later(std::move(pictures), std::move(children));
}

// Sends one signal per changed row, naming just the roles that differ, so that the others need not
// be read again.
void RowsModel::change_rows(RowsModel& fresh) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& shown = rows_[i];
        const Row& next = fresh.rows_[i];
        QList<int> changed;
        for (std::size_t column = 0; column < shown.size(); ++column) {
            if (same_cell(shown[column], next[column])) continue;
            shown[column] = next[column];
            changed.push_back(Qt::UserRole + 1 + static_cast<int>(column));
        }
        if (changed.isEmpty()) continue;
        const QModelIndex at = index(static_cast<int>(i), 0);
        Q_EMIT dataChanged(at, at, changed);
    }
}

// Sorts the nested models by whether a cell now points at them: those shown are owned here, old
// ones are released later, unused new ones go with fresh.children_.
void RowsModel::adopt_children(RowsModel& fresh) {
    QSet<QObject*> shown;
    for (const Row& row : rows_) {
        for (const QVariant& cell : row) {
            if (auto* nested = cell.value<QObject*>()) shown.insert(nested);
        }
    }
    std::vector<std::shared_ptr<RowsModel>> kept;
    std::vector<std::shared_ptr<RowsModel>> gone;
    for (std::shared_ptr<RowsModel>& child : children_) (shown.contains(child.get()) ? kept : gone).push_back(std::move(child));
    for (std::shared_ptr<RowsModel>& child : fresh.children_) {
        if (shown.contains(child.get())) kept.push_back(std::move(child));
    }
    fresh.children_.clear();
    children_ = std::move(kept);
    std::shared_ptr<const std::vector<PictureHandle>> pictures = std::exchange(pictures_, fresh.pictures_);
    release_later(std::move(pictures), std::move(gone));
}

void RowsModel::release_later(std::shared_ptr<const std::vector<PictureHandle>> pictures,
                              std::vector<std::shared_ptr<RowsModel>> children) {
    // A delegate of a removed row may still read its nested model or load
    // its picture until the views have handled the signals.
    auto held = std::make_shared<std::pair<decltype(pictures), decltype(children)>>(std::move(pictures), std::move(children));
    // The empty lambda matters for its capture, which keeps the old objects until the queued call
    // has run or this model is destroyed.
    QMetaObject::invokeMethod(this, [held] {}, Qt::QueuedConnection);
}

// A row out of range gives an object without values, not null. The copy shares ownership of its
// nested models and pictures, so a later update can't free them.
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
    // Qt's own roles lie below Qt::UserRole and come out negative, Qt::DisplayRole as -257; the
    // first custom role, 257, gives column 0.
    const int column = role - Qt::UserRole - 1;
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return {};
    return row[static_cast<std::size_t>(column)];
}

QHash<int, QByteArray> RowsModel::roleNames() const { return roles_; }

}  // namespace zendrift::app

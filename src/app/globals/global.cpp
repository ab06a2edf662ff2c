/*
 * Counts a global's live handlers and swaps its list models without leaving QML a dangling
 * pointer.
 */
#include "app/globals/global.hpp"

#include <QAbstractItemModel>

#include "app/globals/rows_model.hpp"

namespace zendrift::app {

int Global::installed_handlers() const {
    int count = 0;
    for (const auto& connection : handlers_) {
        // A Connection turns false once disconnected, so only live handlers count.
        if (connection) ++count;
    }
    return count;
}

void Global::replace_model(QAbstractItemModel*& field, std::unique_ptr<QAbstractItemModel> model) {
    auto* shown = qobject_cast<RowsModel*>(field);
    auto* fresh = qobject_cast<RowsModel*>(model.get());
    // Updated in place, the field keeps its pointer, and the model passed in is freed on return.
    if (shown != nullptr && fresh != nullptr && shown->update(*fresh)) return;
    QAbstractItemModel* next = model ? model.release() : RowsModel::empty(nullptr);
    next->setParent(this);
    QAbstractItemModel* previous = std::exchange(field, next);
    // Delegates may still read the old rows until the change signal has run.
    if (previous != nullptr) previous->deleteLater();
}

QAbstractItemModel* Global::empty_model() { return RowsModel::empty(this); }

}  // namespace zendrift::app

/*
 * Finds the nearest enclosing flickable and sets its vertical position; an item outside one is
 * left alone.
 */
#include "scroll_into_view.hpp"

#include <QPointF>
#include <QQuickItem>
#include <QVariant>

#include <algorithm>

namespace zendrift::testing_support {

void scroll_into_view(QQuickItem* item) {
    for (QQuickItem* up = item->parentItem(); up != nullptr; up = up->parentItem()) {
        if (!up->inherits("QQuickFlickable")) continue;
        auto* content = up->property("contentItem").value<QQuickItem*>();
        const double at = item->mapToItem(content, QPointF(0, 0)).y();
        const double most = std::max(0.0, up->property("contentHeight").toDouble() - up->height());
        // Kept within the scrollable range: an item at 900 in a 600-high view of 2000 gives 700,
        // one at 100 gives 0.
        up->setProperty("contentY", std::clamp(at - up->height() / 3, 0.0, most));
        return;
    }
}

}  // namespace zendrift::testing_support

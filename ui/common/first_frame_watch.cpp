#include "first_frame_watch.hpp"

#include <QQuickWindow>

namespace zendrift::ui {

FirstFrameWatch::FirstFrameWatch(QQuickItem* parent) : QQuickItem(parent) {}

void FirstFrameWatch::componentComplete() {
    QQuickItem::componentComplete();
    if (window() == nullptr) {
        mark_drawn();
    } else {
        watch(window());
    }
}

void FirstFrameWatch::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && isComponentComplete()) {
        if (value.window == nullptr) {
            QObject::disconnect(swapped_);
        } else {
            watch(value.window);
        }
    }
}

void FirstFrameWatch::watch(QQuickWindow* window) {
    if (drawn_) return;
    QObject::disconnect(swapped_);
    // Queued: a threaded render loop swaps on its own thread.
    swapped_ = connect(window, &QQuickWindow::frameSwapped, this, &FirstFrameWatch::mark_drawn, Qt::QueuedConnection);
}

void FirstFrameWatch::mark_drawn() {
    QObject::disconnect(swapped_);
    if (drawn_) return;
    drawn_ = true;
    Q_EMIT drawn_changed();
}

}  // namespace zendrift::ui

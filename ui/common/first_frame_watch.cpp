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
    FrameSerials* serials = FrameSerials::of(window);
    mark_ = serials->mark();
    // Queued: a threaded render loop swaps on its own thread, and the basic
    // one makes what waited after its frame rather than inside it.
    swapped_ = connect(serials, &FrameSerials::swapped, this, &FirstFrameWatch::take, Qt::QueuedConnection);
}

void FirstFrameWatch::take(quint64 serial) {
    if (mark_.synced_after(serial)) mark_drawn();
}

void FirstFrameWatch::mark_drawn() {
    QObject::disconnect(swapped_);
    if (drawn_) return;
    drawn_ = true;
    Q_EMIT drawn_changed();
}

}  // namespace zendrift::ui

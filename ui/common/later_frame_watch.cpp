#include "later_frame_watch.hpp"

#include <QQuickWindow>

namespace zendrift::ui {

FrameSerials* FrameSerials::of(QQuickWindow* window) {
    if (auto* found = window->findChild<FrameSerials*>(QString(), Qt::FindDirectChildrenOnly)) return found;
    return new FrameSerials(window);
}

FrameSerials::FrameSerials(QQuickWindow* window) : QObject(window) {
    // Direct: counted on the render thread, while the interface thread waits.
    connect(
        window, &QQuickWindow::beforeSynchronizing, this,
        [this] { synced_.fetch_add(1, std::memory_order_acq_rel); }, Qt::DirectConnection);
    connect(
        window, &QQuickWindow::frameSwapped, this, [this] { Q_EMIT swapped(synced()); }, Qt::DirectConnection);
}

LaterFrameWatch::LaterFrameWatch(QQuickItem* parent) : QQuickItem(parent) {}

bool LaterFrameWatch::arm() {
    QQuickWindow* shown_in = window();
    if (shown_in == nullptr) {
        disarm();
        return false;
    }
    FrameSerials* serials = FrameSerials::of(shown_in);
    if (serials != serials_) {
        QObject::disconnect(swapped_);
        serials_ = serials;
        // Queued when the serials report from a render thread of their own.
        swapped_ = connect(serials, &FrameSerials::swapped, this, &LaterFrameWatch::take);
    }
    wanted_ = serials->synced() + 1;
    set_armed(true);
    return true;
}

void LaterFrameWatch::disarm() { set_armed(false); }

void LaterFrameWatch::take(quint64 serial) {
    if (!armed_ || serial < wanted_) return;
    set_armed(false);
    Q_EMIT shown();
}

void LaterFrameWatch::set_armed(bool armed) {
    if (armed_ == armed) return;
    armed_ = armed;
    Q_EMIT armed_changed();
}

void LaterFrameWatch::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // Another window's frames say nothing of this one.
    if (change == ItemSceneChange) {
        QObject::disconnect(swapped_);
        serials_ = nullptr;
        disarm();
    }
}

}  // namespace zendrift::ui

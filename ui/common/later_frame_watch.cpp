/*
 * Arming takes a mark from the window's frame serials, and the first swap reported that passes
 * this mark disarms the watch and emits shown().
 */
#include "later_frame_watch.hpp"

#include <QQuickWindow>

namespace zendrift::ui {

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
    // Arming again while armed renews the mark, so the wait starts over without another
    // armed_changed().
    mark_ = serials->mark();
    set_armed(true);
    return true;
}

void LaterFrameWatch::disarm() { set_armed(false); }

void LaterFrameWatch::take(quint64 serial) {
    // The connection outlives disarm(), so swaps still arrive while unarmed.
    if (!armed_ || !mark_.synced_after(serial)) return;
    // Disarmed before the signal, so a handler of shown() can call arm() again and stay armed.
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
        // Forgotten so that the next arm() connects afresh, even in the same window.
        serials_ = nullptr;
        disarm();
    }
}

}  // namespace zendrift::ui

#include "frame_serials.hpp"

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
    // A sync, its render and its swap run in turn on one thread, so the count
    // at a swap is that of the frame swapped.
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] { Q_EMIT swapped(synced_.load(std::memory_order_acquire)); }, Qt::DirectConnection);
}

}  // namespace zendrift::ui

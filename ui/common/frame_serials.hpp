#pragma once
// Numbers the scene graph syncs of one window, so that a change can tell the
// frames that hold it from the ones synced before it:
//
//   FrameSerials* serials = FrameSerials::of(window);
//   const FrameSerials::Mark mark = serials->mark();   // after the change
//   connect(serials, &FrameSerials::swapped, this, [mark](quint64 serial) {
//       if (mark.synced_after(serial)) { /* the change is on the screen */ }
//   });

#include <QObject>

#include <atomic>

class QQuickWindow;

namespace zendrift::ui {

// A sync holds the interface thread still, so a count read there tells every
// sync to come, and the frame each begins, from the ones before it; a
// threaded render loop swaps a frame begun before a change after that change
// was made.
class FrameSerials : public QObject {
    Q_OBJECT

public:
    // A point on the interface thread, between two syncs.
    class Mark {
    public:
        // Before the window's first sync: every frame is synced after it.
        Mark() = default;

        // Whether the frame of a serial that `swapped` reports was synced
        // after the mark was taken.
        bool synced_after(quint64 serial) const { return serial > synced_; }

    private:
        friend class FrameSerials;
        explicit Mark(quint64 synced) : synced_(synced) {}

        quint64 synced_ = 0;
    };

    // The window's counter, made the first time it is asked for.
    static FrameSerials* of(QQuickWindow* window);

    // Taken on the interface thread.
    Mark mark() const { return Mark(synced_.load(std::memory_order_acquire)); }

Q_SIGNALS:
    // The number of the sync of the frame just swapped; from the render thread.
    void swapped(quint64 serial);

private:
    explicit FrameSerials(QQuickWindow* window);

    std::atomic<quint64> synced_{0};
};

}  // namespace zendrift::ui

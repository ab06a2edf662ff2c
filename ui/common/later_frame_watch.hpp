#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <atomic>

class QQuickWindow;

namespace zendrift::ui {

// Numbers the scene graph syncs of one window. A sync holds the interface
// thread still, so a count read there tells every sync to come, and the
// frame each begins, from the ones before it; a threaded render loop swaps
// a frame begun before a change after that change was made.
class FrameSerials : public QObject {
    Q_OBJECT

public:
    // The window's counter, made the first time it is asked for.
    static FrameSerials* of(QQuickWindow* window);

    quint64 synced() const { return synced_.load(std::memory_order_acquire); }

Q_SIGNALS:
    // The number of the sync of the frame just swapped; from the render thread.
    void swapped(quint64 serial);

private:
    explicit FrameSerials(QQuickWindow* window);

    std::atomic<quint64> synced_{0};
};

// Tells, once armed, when the window has shown a frame begun after the
// arming: what was changed before it is then on the screen.
//
//   LaterFrameWatch { id: later; onShown: slot.release() }
//   later.arm()   // after the change
class LaterFrameWatch : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool armed READ armed NOTIFY armed_changed)

public:
    explicit LaterFrameWatch(QQuickItem* parent = nullptr);

    bool armed() const { return armed_; }

    // False outside a window, where no frame will come.
    Q_INVOKABLE bool arm();
    Q_INVOKABLE void disarm();

Q_SIGNALS:
    void shown();
    void armed_changed();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void take(quint64 serial);
    void set_armed(bool armed);

    QPointer<FrameSerials> serials_;
    QMetaObject::Connection swapped_;
    quint64 wanted_ = 0;
    bool armed_ = false;
};

}  // namespace zendrift::ui

#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "frame_serials.hpp"

namespace zendrift::ui {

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
    FrameSerials::Mark mark_;
    bool armed_ = false;
};

}  // namespace zendrift::ui

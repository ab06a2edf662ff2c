#pragma once

#include <QMetaObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "frame_serials.hpp"

namespace zendrift::ui {

// Tells when a frame that holds this item has been drawn, so that a page
// can make at once only what the window shows at first and the rest in the
// frames after: a click is then answered within one frame. A frame synced
// before the item was there does not count, though a threaded render loop
// may swap it after (FrameSerials). Outside a window nothing is drawn to
// wait for, and `drawn` holds from the start.
class FirstFrameWatch : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool drawn READ drawn NOTIFY drawn_changed)

public:
    explicit FirstFrameWatch(QQuickItem* parent = nullptr);

    bool drawn() const { return drawn_; }

Q_SIGNALS:
    void drawn_changed();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void watch(QQuickWindow* window);
    void take(quint64 serial);
    void mark_drawn();

    QMetaObject::Connection swapped_;
    FrameSerials::Mark mark_;
    bool drawn_ = false;
};

}  // namespace zendrift::ui

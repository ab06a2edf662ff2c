#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace zendrift::ui {

// The outline of a label plate: a filled rectangle with a 1 px stroke whose
// four corners are scooped inwards. Painted into an image, so it is clipped
// like any other item (the software renderer leaves a scrolled-out Shape
// unclipped), and in C++ because a page draws dozens of them at once.
class NotchedPlate : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor fill_colour READ fill_colour WRITE set_fill_colour NOTIFY colours_changed)
    Q_PROPERTY(QColor stroke_colour READ stroke_colour WRITE set_stroke_colour NOTIFY colours_changed)

public:
    explicit NotchedPlate(QQuickItem* parent = nullptr);

    QColor fill_colour() const { return fill_; }
    void set_fill_colour(const QColor& colour);
    QColor stroke_colour() const { return stroke_; }
    void set_stroke_colour(const QColor& colour);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void colours_changed();

private:
    QColor fill_{Qt::transparent};
    QColor stroke_{Qt::transparent};
};

}  // namespace zendrift::ui

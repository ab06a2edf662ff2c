#include "notched_plate.hpp"

#include <QPainter>
#include <QPainterPath>

namespace zendrift::ui {

NotchedPlate::NotchedPlate(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void NotchedPlate::set_fill_colour(const QColor& colour) {
    if (colour == fill_) return;
    fill_ = colour;
    update();
    Q_EMIT colours_changed();
}

void NotchedPlate::set_stroke_colour(const QColor& colour) {
    if (colour == stroke_) return;
    stroke_ = colour;
    update();
    Q_EMIT colours_changed();
}

void NotchedPlate::paint(QPainter* painter) {
    if (width() <= 0 || height() <= 0) return;
    // The half-pixel inset keeps the 1 px stroke on whole pixels. Each arc
    // turns counter-clockwise about the corner point itself, which cuts the
    // corner inwards instead of rounding it.
    constexpr qreal cut = 5;
    const qreal left = 0.5;
    const qreal top = 0.5;
    const qreal right = width() - 0.5;
    const qreal bottom = height() - 0.5;
    const auto corner = [](qreal x, qreal y) { return QRectF(x - cut, y - cut, 2 * cut, 2 * cut); };
    QPainterPath path;
    path.moveTo(left + cut, top);
    path.lineTo(right - cut, top);
    path.arcTo(corner(right, top), 180, 90);
    path.lineTo(right, bottom - cut);
    path.arcTo(corner(right, bottom), 90, 90);
    path.lineTo(left + cut, bottom);
    path.arcTo(corner(left, bottom), 0, 90);
    path.lineTo(left, top + cut);
    path.arcTo(corner(left, top), 270, 90);
    path.closeSubpath();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, fill_);
    painter->strokePath(path, QPen(stroke_, 1));
}

}  // namespace zendrift::ui

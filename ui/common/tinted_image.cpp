#include "tinted_image.hpp"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QQmlFile>
#include <cmath>

namespace zendrift::ui {
namespace {

QImage rasterise(const QByteArray& data, QSize box) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize natural = reader.size();
    QSize fitted = natural.isValid() ? natural.scaled(box, Qt::KeepAspectRatio) : box;
    fitted = fitted.expandedTo(QSize(1, 1));
    if (reader.supportsOption(QImageIOHandler::ScaledSize)) {
        reader.setScaledSize(fitted);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    if (image.size() != fitted) {
        image = image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void tint(QImage& image, const QColor& color) {
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
}

}  // namespace

TintedImage::TintedImage(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void TintedImage::set_source(const QUrl& source) {
    if (source == source_) {
        return;
    }
    source_ = source;
    load();
    Q_EMIT source_changed();
}

void TintedImage::set_color(const QColor& color) {
    if (color == color_) {
        return;
    }
    color_ = color;
    update();
    Q_EMIT color_changed();
}

void TintedImage::load() {
    data_.clear();
    const QString path = QQmlFile::urlToLocalFileOrQrc(source_);
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            data_ = file.readAll();
        }
    }
    QSize natural;
    if (!data_.isEmpty()) {
        QBuffer buffer(&data_);
        buffer.open(QIODevice::ReadOnly);
        natural = QImageReader(&buffer).size();
    }
    raster_ = {};
    raster_box_ = {};
    if (natural != natural_size_) {
        natural_size_ = natural;
        Q_EMIT natural_size_changed();
    }
    update();
}

void TintedImage::paint(QPainter* painter) {
    if (data_.isEmpty() || width() <= 0 || height() <= 0) {
        return;
    }
    // Rasterise in device pixels: the painter's transform carries the
    // window's device pixel ratio.
    const qreal scale = painter->deviceTransform().m11() > 0 ? painter->deviceTransform().m11() : 1.0;
    const QSize box(static_cast<int>(std::lround(width() * scale)),
                    static_cast<int>(std::lround(height() * scale)));
    if (box.isEmpty()) {
        return;
    }
    if (raster_.isNull() || box != raster_box_ || color_ != raster_color_) {
        raster_ = rasterise(data_, box);
        if (raster_.isNull()) {
            return;
        }
        tint(raster_, color_);
        raster_box_ = box;
        raster_color_ = color_;
    }
    const QSizeF shown(raster_.width() / scale, raster_.height() / scale);
    const QRectF target((width() - shown.width()) / 2, (height() - shown.height()) / 2,
                        shown.width(), shown.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, raster_);
}

}  // namespace zendrift::ui

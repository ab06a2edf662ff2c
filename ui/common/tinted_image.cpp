#include "tinted_image.hpp"

#include <QBuffer>
#include <QCache>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QQmlFile>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace zendrift::ui {

// A source read once: its bytes, its own size and, for a vector drawing,
// the drawing parsed, so that neither measuring it nor each raster parses
// it again.
struct Drawing {
    QByteArray data;
    QSize natural;
    std::unique_ptr<QSvgRenderer> vector;
    // A parsed drawing renders on one thread at a time.
    mutable std::mutex render_mutex;
};

namespace {

// Guards the shared drawings and rasters below, used from the interface and
// render threads.
std::mutex shared_mutex;

// The image at exactly `size`; `fit` only matters for images that cannot
// be read at a chosen size and have to be scaled after reading.
QImage read_at(const Drawing& drawing, QSize size, Qt::AspectRatioMode fit) {
    if (drawing.vector) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        std::lock_guard lock(drawing.render_mutex);
        drawing.vector->render(&painter);
        return image;
    }
    QBuffer buffer;
    buffer.setData(drawing.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (reader.supportsOption(QImageIOHandler::ScaledSize)) {
        reader.setScaledSize(size);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    if (image.size() != size) {
        image = image.scaled(size, fit, Qt::SmoothTransformation);
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage rasterise(const Drawing& drawing, QSize box) {
    QSize fitted = drawing.natural.isValid() ? drawing.natural.scaled(box, Qt::KeepAspectRatio) : box;
    return read_at(drawing, fitted.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
}

// How many copies of a tile of `natural` length fill `extent`, and how
// long each copy becomes so that none is cut.
struct TileRun {
    int count;
    qreal length;
};

TileRun round_run(int extent, qreal natural) {
    const int count = std::max(1, static_cast<int>(std::lround(extent / natural)));
    return {count, static_cast<qreal>(extent) / count};
}

void tint(QImage& image, const QColor& color) {
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
}

// A page makes dozens of the same icons and dotted rules at once; each
// resource drawing is read and measured once, and each of its rasters at one
// size, colour and tiling is made once. Items are painted on the render
// thread and loaded on the interface thread, hence the lock.
QHash<QString, std::shared_ptr<const Drawing>>& resource_drawings() {
    static QHash<QString, std::shared_ptr<const Drawing>> drawings;
    return drawings;
}

// Bounded by their bytes.
QCache<QString, QImage>& shared_rasters() {
    static QCache<QString, QImage> rasters(16 * 1024 * 1024);
    return rasters;
}

std::shared_ptr<const Drawing> read_drawing(const QString& path) {
    auto drawing = std::make_shared<Drawing>();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) drawing->data = file.readAll();
    if (drawing->data.isEmpty()) return drawing;
    // By its name: asking the image reader what it is would load every
    // image format plugin to find out.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        auto vector = std::make_unique<QSvgRenderer>(drawing->data);
        if (vector->isValid()) {
            drawing->natural = vector->defaultSize();
            drawing->vector = std::move(vector);
        }
        return drawing;
    }
    QBuffer buffer(&drawing->data);
    buffer.open(QIODevice::ReadOnly);
    drawing->natural = QImageReader(&buffer).size();
    return drawing;
}

}  // namespace

TintedImage::TintedImage(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
    setAntialiasing(true);
}

QSize TintedImage::natural_size() const { return drawing_ ? drawing_->natural : QSize(); }

void TintedImage::set_horizontal_tiling(TileMode mode) {
    if (mode == horizontal_tiling_) {
        return;
    }
    horizontal_tiling_ = mode;
    raster_ = {};
    update();
    Q_EMIT tiling_changed();
}

void TintedImage::set_vertical_tiling(TileMode mode) {
    if (mode == vertical_tiling_) {
        return;
    }
    vertical_tiling_ = mode;
    raster_ = {};
    update();
    Q_EMIT tiling_changed();
}

QImage TintedImage::tile_raster(QSize box, qreal scale) const {
    if (drawing_->natural.isEmpty()) {
        return {};
    }
    const QSizeF natural = QSizeF(drawing_->natural) * scale;
    const TileRun across = horizontal_tiling_ == RoundTiling ? round_run(box.width(), natural.width())
                                                             : TileRun{1, static_cast<qreal>(box.width())};
    const TileRun down = vertical_tiling_ == RoundTiling ? round_run(box.height(), natural.height())
                                                         : TileRun{1, static_cast<qreal>(box.height())};
    const QSize tile_size(std::max(1, static_cast<int>(std::lround(across.length))),
                          std::max(1, static_cast<int>(std::lround(down.length))));
    const QImage tile = read_at(*drawing_, tile_size, Qt::IgnoreAspectRatio);
    if (tile.isNull()) {
        return {};
    }
    QImage strip(box, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int column = 0; column < across.count; ++column) {
        for (int row = 0; row < down.count; ++row) {
            painter.drawImage(QRectF(column * across.length, row * down.length, across.length, down.length), tile);
        }
    }
    return strip;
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
    const QString path = QQmlFile::urlToLocalFileOrQrc(source_);
    std::shared_ptr<const Drawing> drawing;
    resource_path_.clear();
    if (path.startsWith(QLatin1Char(':'))) {
        resource_path_ = path;
        std::lock_guard lock(shared_mutex);
        auto found = resource_drawings().constFind(path);
        if (found == resource_drawings().constEnd()) found = resource_drawings().insert(path, read_drawing(path));
        drawing = *found;
    } else if (!path.isEmpty()) {
        drawing = read_drawing(path);
    }
    const QSize natural_before = natural_size();
    drawing_ = std::move(drawing);
    raster_ = {};
    raster_box_ = {};
    if (natural_size() != natural_before) Q_EMIT natural_size_changed();
    update();
}

void TintedImage::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickItem::geometryChange(now, before);
    if (now.size() != before.size()) update();
}

void TintedImage::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged) update();
}

// The raster is drawn by an image node rather than painted into a picture
// of the item's own: a page makes dozens of these, and a picture each would
// be made, cleared and painted over again for every one.
QSGNode* TintedImage::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(old);
    const auto nothing_to_show = [&]() -> QSGNode* {
        delete node;
        texture_stale_ = true;
        return nullptr;
    };
    QQuickWindow* shown_in = window();
    if (shown_in == nullptr || !drawing_ || drawing_->data.isEmpty() || width() <= 0 || height() <= 0) {
        return nothing_to_show();
    }
    // Rasterise in device pixels, so the drawing stays sharp at any ratio.
    const qreal scale = shown_in->effectiveDevicePixelRatio() > 0 ? shown_in->effectiveDevicePixelRatio() : 1.0;
    const QSize box(static_cast<int>(std::lround(width() * scale)),
                    static_cast<int>(std::lround(height() * scale)));
    if (box.isEmpty()) {
        return nothing_to_show();
    }
    if (raster_.isNull() || box != raster_box_ || color_ != raster_color_) {
        const QString key = resource_path_.isEmpty()
                                ? QString()
                                : QStringLiteral("%1|%2x%3|%4|%5%6")
                                      .arg(resource_path_)
                                      .arg(box.width())
                                      .arg(box.height())
                                      .arg(color_.rgba(), 8, 16)
                                      .arg(int(horizontal_tiling_))
                                      .arg(int(vertical_tiling_));
        const QImage* shared = nullptr;
        if (!key.isEmpty()) {
            std::lock_guard lock(shared_mutex);
            shared = shared_rasters().object(key);
            if (shared != nullptr) raster_ = *shared;
        }
        if (shared == nullptr) {
            raster_ = tiled() ? tile_raster(box, scale) : rasterise(*drawing_, box);
            if (raster_.isNull()) {
                return nothing_to_show();
            }
            tint(raster_, color_);
            if (!key.isEmpty()) {
                std::lock_guard lock(shared_mutex);
                shared_rasters().insert(key, new QImage(raster_), static_cast<qsizetype>(raster_.sizeInBytes()));
            }
        }
        raster_box_ = box;
        raster_color_ = color_;
        texture_stale_ = true;
    }
    if (node == nullptr) {
        node = shown_in->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        texture_stale_ = true;
    }
    if (texture_stale_) {
        node->setTexture(shown_in->createTextureFromImage(raster_));
        texture_stale_ = false;
    }
    const QSizeF shown(raster_.width() / scale, raster_.height() / scale);
    node->setRect(QRectF((width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(), shown.height()));
    node->setSourceRect(QRectF(QPointF(0, 0), QSizeF(raster_.size())));
    return node;
}

}  // namespace zendrift::ui

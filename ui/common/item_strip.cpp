#include "item_strip.hpp"

#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

namespace zendrift::ui {

ItemStrip::ItemStrip(QQuickItem* parent)
    : QQuickPaintedItem(parent), watch_(this, [this] { pictures_arrived(); }) {
    resize_to_tiles();
}

void ItemStrip::set_items(QObject* items) {
    auto* model = qobject_cast<QAbstractItemModel*>(items);
    if (model == model_) return;
    for (const QMetaObject::Connection& connection : model_connections_) disconnect(connection);
    model_connections_.clear();
    model_ = model;
    if (model != nullptr) {
        const auto reread = [this] { read_tiles(); };
        model_connections_ = {
            connect(model, &QAbstractItemModel::modelReset, this, reread),
            connect(model, &QAbstractItemModel::rowsInserted, this, reread),
            connect(model, &QAbstractItemModel::rowsRemoved, this, reread),
            connect(model, &QAbstractItemModel::rowsMoved, this, reread),
            connect(model, &QAbstractItemModel::dataChanged, this, reread),
            connect(model, &QAbstractItemModel::layoutChanged, this, reread),
            connect(model, &QObject::destroyed, this, reread),
        };
    }
    read_tiles();
    Q_EMIT items_changed();
}

void ItemStrip::set_tile_size(qreal size) {
    if (size == tile_size_) return;
    tile_size_ = size;
    resize_to_tiles();
    update();
    Q_EMIT shape_changed();
}

void ItemStrip::set_spacing(qreal spacing) {
    if (spacing == spacing_) return;
    spacing_ = spacing;
    resize_to_tiles();
    update();
    Q_EMIT shape_changed();
}

void ItemStrip::set_ground_colour(const QColor& colour) {
    if (colour == ground_) return;
    ground_ = colour;
    update();
    Q_EMIT colours_changed();
}

void ItemStrip::set_outline_colour(const QColor& colour) {
    if (colour == outline_) return;
    outline_ = colour;
    update();
    Q_EMIT colours_changed();
}

int ItemStrip::with_picture() const {
    return static_cast<int>(std::ranges::count_if(tiles_, [](const Tile& tile) { return !tile.address.isEmpty(); }));
}

int ItemStrip::shown() const {
    return static_cast<int>(std::ranges::count_if(tiles_, [](const Tile& tile) { return !tile.picture.isNull(); }));
}

void ItemStrip::read_tiles() {
    std::vector<Tile> tiles;
    QAbstractItemModel* model = model_.data();
    const int role = model ? model->roleNames().key("icon", -1) : -1;
    if (model != nullptr && role >= 0) {
        const int rows = model->rowCount();
        tiles.reserve(static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            Tile tile;
            tile.address = QUrl(model->data(model->index(row, 0), role).toString());
            // Reused when the row shows the same picture as before; one
            // still coming was asked for then, and the watch tells of it.
            const auto same = std::ranges::find_if(tiles_, [&](const Tile& old) { return old.address == tile.address; });
            if (same != tiles_.end()) {
                tile.picture = same->picture;
                tile.prepared = same->prepared;
            } else if (!tile.address.isEmpty()) {
                tile.picture = watch_.picture(tile.address);
            }
            tiles.push_back(std::move(tile));
        }
    }
    tiles_ = std::move(tiles);
    resize_to_tiles();
    update();
    Q_EMIT tiles_changed();
}

void ItemStrip::pictures_arrived() {
    bool changed = false;
    for (Tile& tile : tiles_) {
        if (!tile.picture.isNull() || tile.address.isEmpty()) continue;
        // Asked for when the tile was read: the watch tells of it already.
        tile.picture = watch_.picture(tile.address, false);
        if (tile.picture.isNull()) continue;
        changed = true;
    }
    if (!changed) return;
    update();
    Q_EMIT tiles_changed();
}

// As a Row of tiles: no tile, no size.
void ItemStrip::resize_to_tiles() {
    const auto n = static_cast<qreal>(tiles_.size());
    setImplicitWidth(n > 0 ? n * tile_size_ + (n - 1) * spacing_ : 0);
    setImplicitHeight(n > 0 ? tile_size_ : 0);
}

// Cropped to a centred square, as Image's PreserveAspectCrop does, and
// scaled once to the pixels it covers: a tile is small beside its picture,
// and the painter draws a premultiplied image of its own size fastest.
static QImage prepared(const QImage& picture, int pixels, qreal pixel_ratio) {
    const int side = std::min(picture.width(), picture.height());
    const QRect square((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
    QImage image = picture.copy(square)
                       .scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixel_ratio);
    return image;
}

namespace {

// A tile's ground and its outline, each rasterised once for every size and
// colour: a strip then only copies them, twelve tiles to a scoreboard line.
// Handed out by value (the images are shared), since the cache may be cleared.
struct TileLayers {
    QImage ground;
    QImage outline;
};

TileLayers tile_layers(qreal size, qreal pixel_ratio, const QColor& ground, const QColor& outline) {
    static std::mutex mutex;
    static std::map<std::tuple<qreal, qreal, QRgb, QRgb>, TileLayers> made;
    const std::lock_guard lock(mutex);
    const auto key = std::make_tuple(size, pixel_ratio, ground.rgba(), outline.rgba());
    if (const auto found = made.find(key); found != made.end()) return found->second;
    // Few sizes and two themes' colours: a bound keeps a changing colour from growing it.
    if (made.size() >= 32) made.clear();
    constexpr qreal radius = 3;
    const int pixels = std::max(qRound(size * pixel_ratio), 1);
    const auto layer = [&](const auto& draw) {
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pixel_ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
        return image;
    };
    TileLayers layers;
    layers.ground = layer([&](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawRoundedRect(QRectF(0, 0, size, size), radius, radius);
    });
    layers.outline = layer([&](QPainter& painter) {
        painter.setPen(QPen(outline, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), radius - 0.5, radius - 0.5);
    });
    return made.emplace(key, std::move(layers)).first->second;
}

}  // namespace

void ItemStrip::paint(QPainter* painter) {
    const qreal pixel_ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const int pixels = std::max(qRound((tile_size_ - 2) * pixel_ratio), 1);
    const TileLayers layers = tile_layers(tile_size_, pixel_ratio, ground_, outline_);
    qreal x = 0;
    for (Tile& tile : tiles_) {
        painter->drawImage(QPointF(x, 0), layers.ground);
        if (!tile.picture.isNull()) {
            if (tile.prepared.width() != pixels) tile.prepared = prepared(tile.picture, pixels, pixel_ratio);
            painter->drawImage(QRectF(x + 1, 1, tile_size_ - 2, tile_size_ - 2), tile.prepared);
        }
        painter->drawImage(QPointF(x, 0), layers.outline);
        x += tile_size_ + spacing_;
    }
}

}  // namespace zendrift::ui

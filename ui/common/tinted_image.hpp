#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace zendrift::ui {

struct Drawing;

// An image fitted whole into the item, centred, and painted in one colour
// that keeps the image's own transparency, so a white-stroke drawing takes
// any tint. Vector images are rasterised at the item's size in device
// pixels, so they stay sharp at every size.
//
// Along an axis with round tiling the image is repeated instead: each copy
// keeps about its own length, stretched or shrunk so that a whole number of
// copies fills the item, and spans the item across that axis.
class TintedImage : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TileMode horizontal_tiling READ horizontal_tiling WRITE set_horizontal_tiling NOTIFY tiling_changed)
    Q_PROPERTY(TileMode vertical_tiling READ vertical_tiling WRITE set_vertical_tiling NOTIFY tiling_changed)
    Q_PROPERTY(QUrl source READ source WRITE set_source NOTIFY source_changed)
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY color_changed)
    // The image's own size; empty while there is no readable image.
    Q_PROPERTY(QSize natural_size READ natural_size NOTIFY natural_size_changed)

public:
    enum TileMode { NoTiling, RoundTiling };
    Q_ENUM(TileMode)

    explicit TintedImage(QQuickItem* parent = nullptr);

    QUrl source() const { return source_; }
    void set_source(const QUrl& source);
    QColor color() const { return color_; }
    void set_color(const QColor& color);
    QSize natural_size() const;
    TileMode horizontal_tiling() const { return horizontal_tiling_; }
    void set_horizontal_tiling(TileMode mode);
    TileMode vertical_tiling() const { return vertical_tiling_; }
    void set_vertical_tiling(TileMode mode);

Q_SIGNALS:
    void source_changed();
    void color_changed();
    void natural_size_changed();
    void tiling_changed();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void load();
    bool tiled() const { return horizontal_tiling_ == RoundTiling || vertical_tiling_ == RoundTiling; }
    QImage tile_raster(QSize box, qreal scale) const;

    QUrl source_;
    QColor color_{Qt::white};
    std::shared_ptr<const Drawing> drawing_;
    // The drawing's resource path, empty for any other source: resources
    // never change, so their reads and rasters are shared between items.
    QString resource_path_;
    TileMode horizontal_tiling_ = NoTiling;
    TileMode vertical_tiling_ = NoTiling;
    // The last rasterisation, reused while the pixel size and colour hold,
    // and whether the node still shows an older one.
    QImage raster_;
    QSize raster_box_;
    QColor raster_color_;
    bool texture_stale_ = true;
};

}  // namespace zendrift::ui

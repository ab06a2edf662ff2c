#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "app/globals/picture_provider.hpp"

namespace zendrift::ui {

// A row of item tiles, one per row of `items` (its "icon" role): each a
// square icon on a faint ground inside a thin outline, `spacing` apart; an
// item without a picture keeps its square, empty. One painted item for the
// whole row: a scoreboard or a builds list shows hundreds of tiles, and an
// item per tile made those pages slow to open. Takes no pointer input.
class ItemStrip : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* items READ items WRITE set_items NOTIFY items_changed)
    Q_PROPERTY(qreal tile_size READ tile_size WRITE set_tile_size NOTIFY shape_changed)
    Q_PROPERTY(qreal spacing READ spacing WRITE set_spacing NOTIFY shape_changed)
    Q_PROPERTY(QColor ground_colour READ ground_colour WRITE set_ground_colour NOTIFY colours_changed)
    Q_PROPERTY(QColor outline_colour READ outline_colour WRITE set_outline_colour NOTIFY colours_changed)
    // The tiles, those with a picture to show, and those showing it.
    Q_PROPERTY(int count READ count NOTIFY tiles_changed)
    Q_PROPERTY(int with_picture READ with_picture NOTIFY tiles_changed)
    Q_PROPERTY(int shown READ shown NOTIFY tiles_changed)

public:
    explicit ItemStrip(QQuickItem* parent = nullptr);

    QObject* items() const { return model_; }
    void set_items(QObject* items);
    qreal tile_size() const { return tile_size_; }
    void set_tile_size(qreal size);
    qreal spacing() const { return spacing_; }
    void set_spacing(qreal spacing);
    QColor ground_colour() const { return ground_; }
    void set_ground_colour(const QColor& colour);
    QColor outline_colour() const { return outline_; }
    void set_outline_colour(const QColor& colour);
    int count() const { return static_cast<int>(tiles_.size()); }
    int with_picture() const;
    int shown() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void items_changed();
    void shape_changed();
    void colours_changed();
    void tiles_changed();

private:
    struct Tile {
        QUrl address;
        QImage picture;   // null until it is there; shares the decoded pixels
        QImage prepared;  // the picture cropped and scaled to the tile, made when painted
    };

    void read_tiles();
    void pictures_arrived();
    void resize_to_tiles();

    QPointer<QAbstractItemModel> model_;
    std::vector<QMetaObject::Connection> model_connections_;
    std::vector<Tile> tiles_;
    qreal tile_size_ = 30;
    qreal spacing_ = 4;
    QColor ground_{Qt::transparent};
    QColor outline_{Qt::transparent};
    app::PictureWatch watch_;
};

}  // namespace zendrift::ui
